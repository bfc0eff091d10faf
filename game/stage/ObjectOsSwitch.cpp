/*
 * Destroys the entity at start if at least one of its four flags conflicts with the OS build
 * flags; each flag is tested independently.
 */
#include "game/stage/ObjectOsSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/OS.h"

using namespace zop;

bool ObjectOsSwitch::removedOnThisBuild() const {
  return (OS::And && Windows) || (OS::Win && Android) || (!OS::Bet && betaON) || (OS::Bet && betaOFF);
}

void ObjectOsSwitch::start() {
  if (removedOnThisBuild()) world().destroy(entity());
}

ZOP_COMPONENT(ObjectOsSwitch)
