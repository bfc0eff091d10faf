#pragma once
// The gunner boss's shot: flies straight ahead in the boss's walking direction for 0.5 s. It
// has no hit rule of its own; the hero treats it as an enemy it touched.
#include "engine/core/Reflect.h"

class EnemyBulletScript final : public zop::Component {
 public:
  static constexpr float kLifetime = 0.5f;

  zop::EntityRef boss3;  ///< found at start: the entity tagged "BOSS3"
  int speed = 20;

  void start() override;

  static void reflect(zop::Reflector<EnemyBulletScript>& r) {
    r.field("boss3", &EnemyBulletScript::boss3).field("speed", &EnemyBulletScript::speed);
  }
};
