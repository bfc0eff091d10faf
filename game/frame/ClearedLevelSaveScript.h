#pragma once
// The clear recorder, in the scene reached by clearing a difficulty.
#include "engine/core/Reflect.h"

class ClearedLevelSaveScript final : public zop::Component {
 public:
  int クリアした回数 = 0;
  void start() override;
  static void reflect(zop::Reflector<ClearedLevelSaveScript>& r) {
    r.field("クリアした回数", &ClearedLevelSaveScript::クリアした回数);
  }
};
