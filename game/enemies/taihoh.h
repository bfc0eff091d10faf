#pragma once
// The level-5 boss's cannon: it turns every frame so that its up axis points at the hero, and
// holds still once the boss is breaking.
#include "engine/core/Reflect.h"

class taihoh final : public zop::Component {
 public:
  zop::EntityRef _target;  ///< the hero; found by the tag "Player" when unset
  float kakudo = 0;        ///< degrees from the cannon to the target

  void update() override;

  static void reflect(zop::Reflector<taihoh>& r) {
    r.field("_target", &taihoh::_target).field("kakudo", &taihoh::kakudo);
  }
};
