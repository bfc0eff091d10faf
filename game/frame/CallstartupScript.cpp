/*
 * Runs the boot as a chain of scheduled methods, start, JoyconLoad, StartUpWait and Call, and ends
 * in a routine that follows the background load. If a right Joy-Con is found the chain stops, and
 * Call or CallandJoyconON has to be called to carry on. With none found, loading begins about 1.3
 * s after start (0.5 + 0.5 + 0.3).
 */
#include "game/frame/CallstartupScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CallstartupScript::start() {
  if (Entity* panel = joyconPanel.get()) panel->setActive(false);
  schedule("JoyconLoad", 0.5f);
}

void CallstartupScript::JoyconLoad() {
  if (Entity* m = JoyConM.get()) m->setActive(true);
  else world().input().joyCons().startSearching();
  // The half second gives the search time to find a controller before StartUpWait looks at the
  // result.
  schedule("StartUpWait", 0.5f);
}

void CallstartupScript::StartUpWait() {
  JoyCons& joyCons = joyconManager ? joyconManager->joyCons() : world().input().joyCons();
  if (joyCons.firstRight()) {
    if (Entity* panel = joyconPanel.get()) panel->setActive(true);
    return;  // the player answers on the panel
  }
  schedule("Call", 0.3f);
}

void CallstartupScript::CallandJoyconON() {
  // Saved before Call, so the choice is stored by the time loading begins.
  savekeys::setSoftKey(world().prefs(), 2);
  Call();
}

void CallstartupScript::Call() {
  if (loading_) return;  // the panel's buttons and the timer never start two loads
  loading_ = true;
  startRoutine(load());
}

Routine CallstartupScript::load() {
  if (Entity* panel = joyconPanel.get()) panel->setActive(false);
  async = world().scenes().loadInBackground("startup");
  if (!async) co_return;
  while (!async->done()) {
    // Set without notifying, so that moving the bar does not count as a change made by the player.
    if (zop::Slider* s = Slider.get()) s->setValueWithoutNotify(async->progress());
    co_await nextFrame();
  }
}

ZOP_COMPONENT(CallstartupScript)
