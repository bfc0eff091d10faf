#pragma once
// An arm or a hand the arm boss throws. Its motion counts frames: each frame it moves y / 200
// units and its stride grows, until the stride passes its limit and it is gone. Shot, it spins
// away; the body counts the arms shot and the arms that reached the hero through the class-wide
// Damage and Attack.
#include "engine/core/Reflect.h"

class ArrayArmScript final : public zop::Component {
 public:
  static inline int Damage = 0;  ///< arms the hero has shot, since the program started
  static inline int Attack = 0;  ///< arms that touched the hero, since the program started

  static constexpr float kHandLimit = 500;
  static constexpr float kArmLimit = 1000;
  static constexpr float kShotLifetime = 3;
  static constexpr float kTouchLifetime = 2;

  zop::TemplateRef explosion;  ///< where it is shot
  bool Hand = false;           ///< rises; an arm travels sideways
  float x = 5;                 ///< retreat per frame once shot
  float y = 5;                 ///< stride times 200; its sign is the direction
  bool BYE = false;            ///< shot and leaving

  void update() override;
  void triggerBegin(const zop::Contact& c) override;
  void contactBegin(const zop::Contact& c) override;

  static void reflect(zop::Reflector<ArrayArmScript>& r) {
    r.field("explosion", &ArrayArmScript::explosion)
        .field("Hand", &ArrayArmScript::Hand)
        .field("x", &ArrayArmScript::x)
        .field("y", &ArrayArmScript::y)
        .field("BYE", &ArrayArmScript::BYE);
  }

 private:
  void move(float d);
  bool bodyBroken() const;
};
