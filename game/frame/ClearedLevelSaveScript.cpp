/*
 * Once, at start, adds a clear to the count saved for the current difficulty and updates the
 * highest difficulty cleared.
 */
#include "game/frame/ClearedLevelSaveScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void ClearedLevelSaveScript::start() {
  auto& prefs = world().prefs();
  int level = savekeys::level(prefs);
  クリアした回数 = savekeys::modeStars(prefs, level) + 1;
  savekeys::setModeStars(prefs, level, クリアした回数);
  int old = savekeys::clearLevel(prefs);
  logParts("oldlevel:", old);
  logParts("callstage1level:", level);
  // The record is not lowered: clearing difficulty 1 after 3 leaves 3 stored.
  if (level >= old) savekeys::setClearLevel(prefs, level);
  logParts("newlevel:", savekeys::clearLevel(prefs));
}

ZOP_COMPONENT(ClearedLevelSaveScript)
