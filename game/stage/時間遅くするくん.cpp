/*
 * Each update rewrites the scale, so changes made elsewhere do not last.
 */
#include "game/stage/時間遅くするくん.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

void 時間遅くするくん::update() { world().time().setTimeScale(time); }

ZOP_COMPONENT(時間遅くするくん)
