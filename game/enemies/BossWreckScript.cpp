/*
 * One routine does it all: each pop is followed by a wait, the last included, then linger. The
 * defaults give 10 × 0.1 + 0.25 = 1.25 s, with or without a burst template.
 */
#include "game/enemies/BossWreckScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace zop;

void BossWreckScript::start() { startRoutine(pop()); }

Routine BossWreckScript::pop() {
  for (int i = 0; i < bursts; ++i) {
    if (burst) {
      Random& r = world().random();
      Vec3 at = transform().position() + Vec3{r.range(-area.x, area.x), r.range(-area.y, area.y), 0};
      world().spawn(burst, at, transform().rotation());
    }
    co_await seconds(interval);
  }
  co_await seconds(linger);
  world().destroy(entity());
}

ZOP_COMPONENT(BossWreckScript)
