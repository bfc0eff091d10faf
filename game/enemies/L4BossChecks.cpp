/*
 * Turns trigger entries into static flags that L4Boss reads, each followed by a scheduled
 * Switchoff. The flags belong to the classes, so all instances of a sensor share them.
 */
#include "game/enemies/L4BossChecks.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

using namespace zop;

namespace {
bool isHero(const std::string& tag) { return tag == "Player" || tag == "PlayerDamage"; }
}  // namespace

void L4BossBulletCheck::triggerBegin(const Contact& c) {
  // One class serves two sensors: its bullet setting decides which tag counts and which flag goes
  // up.
  if (bullet && c.otherTag == "Bullet") Bullet = true;
  else if (!bullet && isHero(c.otherTag)) Bullet2 = true;
  else return;
  schedule("Switchoff", kHold);
}

// Lowers both flags, so the call scheduled for a shot also ends a sighting of the hero.
void L4BossBulletCheck::Switchoff() {
  Bullet = false;
  Bullet2 = false;
}

void L4BossPlayerCheck::triggerBegin(const Contact& c) {
  if (!isHero(c.otherTag)) return;
  Player = true;
  schedule("Switchoff", L4BossBulletCheck::kHold);
}

void L4BossPlayerCheck::Switchoff() { Player = false; }

void L4BossWallCheck::triggerBegin(const Contact& c) {
  if (c.otherTag != "Wall") return;
  Wall = true;
  schedule("Switchoff", L4BossBulletCheck::kHold);
}

void L4BossWallCheck::Switchoff() { Wall = false; }

ZOP_COMPONENT(L4BossBulletCheck)
ZOP_COMPONENT(L4BossPlayerCheck)
ZOP_COMPONENT(L4BossWallCheck)
ZOP_STATIC(L4BossBulletCheck, Bullet)
ZOP_STATIC(L4BossBulletCheck, Bullet2)
ZOP_STATIC(L4BossPlayerCheck, Player)
ZOP_STATIC(L4BossWallCheck, Wall)
