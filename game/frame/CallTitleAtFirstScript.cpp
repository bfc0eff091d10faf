/*
 * Decides once, in start, where the game goes first, and schedules the matching method by name.
 * Those strings must stay in step with the names registered in reflect.
 */
#include "game/frame/CallTitleAtFirstScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SaveLevelScript.h"

using namespace zop;

void CallTitleAtFirstScript::start() {
  auto& prefs = world().prefs();
  // The tilt sensitivity always exists in the store after the first start.
  savekeys::setGyro(prefs, savekeys::gyro(prefs));
  // "L11" counts as no continue point: it leads to the title after 5 s, while a value such as
  // "L12" leads to the continue screen after 3 s.
  if (SaveLevelScript::Continue != "L11") {
    schedule("Callcontinue", 3);
  } else {
    int cleared = savekeys::clearLevel(prefs);
    schedule(cleared == 2 || cleared == 3 ? "CallClearedtitle" : "Calltitle", 5);
  }
}

void CallTitleAtFirstScript::Callcontinue() { world().scenes().load(OS::And2 ? "ContinueAds" : "Continue"); }
void CallTitleAtFirstScript::CallClearedtitle() { world().scenes().load("Title"); }
void CallTitleAtFirstScript::Calltitle() { world().scenes().load("Title"); }

ZOP_COMPONENT(CallTitleAtFirstScript)
