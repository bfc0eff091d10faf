#pragma once
// A pickup: heals, scores, and either counts as a coin or shows the score pop-up, then goes.
// The hero meets it with any of its colliders, also while invulnerable.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

class ItemScript final : public zop::Component {
 public:
  int healPoint = 10;
  int scorePoint = 10;
  bool coin = true;                   ///< also one coin; otherwise the pop-up shows
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;               ///< the score counter
  zop::EntityRef Coin;                ///< the coin counter
  zop::TemplateRef ScoreUpUI;         ///< the pop-up of a non-coin item

  void triggerBegin(const zop::Contact& c) override;

  static void reflect(zop::Reflector<ItemScript>& r) {
    r.field("healPoint", &ItemScript::healPoint)
        .field("scorePoint", &ItemScript::scorePoint)
        .field("coin", &ItemScript::coin)
        .field("lifeScript", &ItemScript::lifeScript)
        .field("Score", &ItemScript::Score)
        .field("Coin", &ItemScript::Coin)
        .field("ScoreUpUI", &ItemScript::ScoreUpUI);
  }
};
