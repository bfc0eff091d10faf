/*
 * Reads the stored difficulty once at start and destroys the block on level 3, or on 1 or 2
 * without the matching flag.
 */
#include "game/stage/OnlyEasyBlockScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void OnlyEasyBlockScript::start() {
  level = savekeys::level(world().prefs());
  if ((level == 1 && !normal) || (level == 2 && !hard) || level == 3) world().destroy(entity());
}

ZOP_COMPONENT(OnlyEasyBlockScript)
