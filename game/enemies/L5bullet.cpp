/*
 * Sets its velocity once, then looks for the health bar each frame until it is found, so a contact
 * before that costs no life unless hpscript was already set.
 */
#include "game/enemies/L5bullet.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

using namespace zop;

void L5bullet::start() {
  float r = transform().rotation() * 3.14159265f / 180;
  // At speed 10, rotation 0 gives (-10, 0) and rotation 90 gives (0, -10).
  if (auto* rb = get<Rigidbody>()) rb->setVelocity(Vec2{std::cos(r), std::sin(r)} * -static_cast<float>(speed));
}

void L5bullet::update() {
  if (life) return;
  if (Entity* hp = world().find("Hp")) {
    life = EntityRef(hp);
    hpscript = CompRef<LifeScript>(hp->get<LifeScript>());
  }
}

void L5bullet::contactBegin(const Contact& c) {
  if (c.otherTag == "Player" || c.otherTag == "Bullet")
    if (LifeScript* l = hpscript.get()) l->LifeDown(attackPoint);
  world().destroy(entity());
}

ZOP_COMPONENT(L5bullet)
