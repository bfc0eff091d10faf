#pragma once
// On explosion effects: shakes the phone for players who know the hidden name, and lets the
// explosion's animation remove it when it has played.
#include "engine/core/Reflect.h"

class ExplosionScript final : public zop::Component {
 public:
  void start() override;
  /// Removes the explosion (its animation calls it on its last frame).
  void DeleteExplosion();

  static void reflect(zop::Reflector<ExplosionScript>& r) {
    r.call("DeleteExplosion", &ExplosionScript::DeleteExplosion);
  }
};
