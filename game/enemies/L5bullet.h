#pragma once
// The level-5 boss's shot: it flies against its own x axis at `speed` and is gone at the first
// thing it hits, costing the hero `attackPoint` if that was him.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

class L5bullet final : public zop::Component {
 public:
  int speed = 10;
  int attackPoint = 20;
  zop::EntityRef life;               ///< the hero's health bar "Hp"
  zop::CompRef<LifeScript> hpscript;

  void start() override;
  void update() override;
  void contactBegin(const zop::Contact& c) override;

  static void reflect(zop::Reflector<L5bullet>& r) {
    r.field("speed", &L5bullet::speed)
        .field("attackPoint", &L5bullet::attackPoint)
        .field("life", &L5bullet::life)
        .field("hpscript", &L5bullet::hpscript);
  }
};
