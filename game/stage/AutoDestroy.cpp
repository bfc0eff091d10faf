/*
 * Books the entity's removal once, at start, after Destroytime seconds.
 */
#include "game/stage/AutoDestroy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

void AutoDestroy::start() { world().destroy(entity(), Destroytime); }

ZOP_COMPONENT(AutoDestroy)
