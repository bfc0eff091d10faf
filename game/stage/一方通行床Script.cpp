/*
 * Each frame the hero's height relative to the floor decides the entity's layer.
 */
#include "game/stage/一方通行床Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

void 一方通行床Script::start() { Player = EntityRef(world().findWithTag("Player")); }

void 一方通行床Script::update() {
  myposition = transform().position().y;
  // A hero that is gone leaves the floor as it last saw it.
  if (Entity* hero = Player.get()) playerposition = hero->transform().position().y - myposition;
  // With the defaults, 0.3 makes it solid, 0.1 changes nothing and -0.3 makes it passable.
  if (mode == 0 && playerposition > UpOn) entity().setLayer(kSolidLayer);
  if (mode == 0 && playerposition < UpOff) entity().setLayer(kPassableLayer);
  // Mirrored: -2.2 is solid, -2.1 changes nothing, -1.9 is passable.
  if (mode == 1 && playerposition < DownOn) entity().setLayer(kSolidLayer);
  if (mode == 1 && playerposition > DownOff) entity().setLayer(kPassableLayer);
}

ZOP_COMPONENT(一方通行床Script)
