/*
 * Starts transparent, turns opaque on the first update after touching water, and counts the zones
 * it overlaps so that crossing between them does not remove it.
 */
#include "game/stage/AWAScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

using namespace zop;

void AWAScript::start() {
  renderer = get<Sprite>();
  world().destroy(entity(), kLifetime);
  if (renderer) renderer->color = {1, 1, 1, 0};
}

void AWAScript::update() {
  if (inwater && renderer) renderer->color = {1, 1, 1, 1};
}

void AWAScript::triggerBegin(const Contact& c) {
  if (c.otherTag != "water") return;
  inwater = true;
  ++触れている水の数;
}

void AWAScript::triggerEnd(const Contact& c) {
  if (c.otherTag != "water") return;
  // Inside two overlapping zones the count is 2; leaving one gives 1 and the bubble stays.
  if (--触れている水の数 <= 0) world().destroy(entity());
}

ZOP_COMPONENT(AWAScript)
