#pragma once
// The level-4 boss's three sensor areas, children of the boss. Each raises a class-wide flag
// when something it watches for comes in and drops it again 0.05 s later, so the boss reads
// "something just arrived" rather than "something is there".
#include "engine/core/Reflect.h"

/// Ahead of the boss: the hero's shots (`bullet` true) or the hero himself (`bullet` false).
class L4BossBulletCheck final : public zop::Component {
 public:
  static inline bool Bullet = false;   ///< a shot came in
  static inline bool Bullet2 = false;  ///< the hero came in
  static constexpr float kHold = 0.05f;

  bool bullet = true;

  void triggerBegin(const zop::Contact& c) override;
  void Switchoff();

  static void reflect(zop::Reflector<L4BossBulletCheck>& r) {
    r.field("bullet", &L4BossBulletCheck::bullet).call("Switchoff", &L4BossBulletCheck::Switchoff);
  }
};

/// In front of the boss at jumping distance: the hero.
class L4BossPlayerCheck final : public zop::Component {
 public:
  static inline bool Player = false;

  void triggerBegin(const zop::Contact& c) override;
  void Switchoff();

  static void reflect(zop::Reflector<L4BossPlayerCheck>& r) {
    r.call("Switchoff", &L4BossPlayerCheck::Switchoff);
  }
};

/// Just ahead of the boss's feet: a wall, which keeps it from jumping into it.
class L4BossWallCheck final : public zop::Component {
 public:
  static inline bool Wall = false;

  void triggerBegin(const zop::Contact& c) override;
  void Switchoff();

  static void reflect(zop::Reflector<L4BossWallCheck>& r) { r.call("Switchoff", &L4BossWallCheck::Switchoff); }
};
