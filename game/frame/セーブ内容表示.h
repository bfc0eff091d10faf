#pragma once
// The save summary on the menus: difficulty, retry point, coins and score.
#include <string>

#include "engine/core/Reflect.h"

class セーブ内容表示 final : public zop::Component {
 public:
  std::string Savestage;
  int Savemode = 0;
  std::string mode;
  int coin = 0;
  int score = 0;

  void start() override;

  static void reflect(zop::Reflector<セーブ内容表示>& r) {
    r.field("Savestage", &セーブ内容表示::Savestage)
        .field("Savemode", &セーブ内容表示::Savemode)
        .field("mode", &セーブ内容表示::mode)
        .field("coin", &セーブ内容表示::coin)
        .field("score", &セーブ内容表示::score);
  }
};
