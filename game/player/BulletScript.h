#pragma once
// The hero's lobbed shot: leaves with the hero's own velocity plus a throw in the facing
// direction, falls under its body's gravity, and goes after 2 s or on meeting an enemy. Enemies
// and blocks recognise it by its tag "Bullet"; it keeps no score of its own.
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
}

class BulletScript final : public zop::Component {
 public:
  zop::EntityRef player;               ///< found at start: the entity tagged "Player"
  int speed = 11;                      ///< added to the hero's velocity in the facing direction
  zop::Rigidbody* rigidbody = nullptr;  ///< found at start
  bool 反重力 = false;
  int 触れている反重力の数 = 0;

  static constexpr float kThrow = 27;        ///< upward launch speed
  static constexpr float kRiseBonus = 1.2f;  ///< share of a rising hero's speed added to the throw
  static constexpr float kGravity = 13.5f;   ///< gravity scale outside anti-gravity
  static constexpr float kLifetime = 2;

  void start() override;
  void triggerBegin(const zop::Contact& c) override;
  void triggerEnd(const zop::Contact& c) override;

  static void reflect(zop::Reflector<BulletScript>& r) {
    r.field("player", &BulletScript::player)
        .field("speed", &BulletScript::speed)
        .field("反重力", &BulletScript::反重力)
        .field("触れている反重力の数", &BulletScript::触れている反重力の数);
  }

 private:
  void setUpright(bool upright);
};
