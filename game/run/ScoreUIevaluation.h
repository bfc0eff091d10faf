/*
 * Holds the thresholds and pictures of a pop-up's rating, which reflect() registers by name.
 * start() copies the static points of ScoreScript and picks the picture once, so later gains do
 * not change it.
 */
#pragma once
// A score pop-up's word: Cool, Great or Fantastic by the points of the last "ScoreUp".
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRef.h"

class ScoreUIevaluation final : public zop::Component {
 public:
  int upscore = 0;
  // An unset picture is skipped, leaving the one chosen before it.
  zop::SpriteRef Cool, Great, Fantastic;
  // The checks run in this order and the last one met wins, so the thresholds must rise: 10000
  // points get Great, 9999 get Cool.
  int coolpoint = 5000;
  int greatpoint = 10000;
  int fantasticpoint = 30000;
  zop::CompRef<zop::Sprite> MainSpriteRenderer;

  void start() override;

  static void reflect(zop::Reflector<ScoreUIevaluation>& r) {
    r.field("upscore", &ScoreUIevaluation::upscore)
        .field("Cool", &ScoreUIevaluation::Cool)
        .field("Great", &ScoreUIevaluation::Great)
        .field("Fantastic", &ScoreUIevaluation::Fantastic)
        .field("coolpoint", &ScoreUIevaluation::coolpoint)
        .field("greatpoint", &ScoreUIevaluation::greatpoint)
        .field("fantasticpoint", &ScoreUIevaluation::fantasticpoint)
        .field("MainSpriteRenderer", &ScoreUIevaluation::MainSpriteRenderer);
  }
};
