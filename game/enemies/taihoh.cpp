/*
 * Looks the target up by tag while none is set, then turns the offset to it into an angle and a
 * rotation.
 */
#include "game/enemies/taihoh.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/L5Boss本体.h"

using namespace zop;

void taihoh::update() {
  if (!_target)
    if (Entity* hero = world().findWithTag("Player")) _target = EntityRef(hero);
  if (L5Boss本体::BOSSbreak) return;
  Entity* target = _target.get();
  if (!target) return;
  Vec3 d = target->transform().position() - transform().position();
  kakudo = std::atan2(d.y, d.x) * 180 / 3.14159265f;
  // atan2 measures from the x axis, so 90 is taken off for the up axis: a target straight above
  // gives 90 and a rotation of 0.
  transform().setRotation(kakudo - 90);
}

ZOP_COMPONENT(taihoh)
