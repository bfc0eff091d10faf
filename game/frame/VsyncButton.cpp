/*
 * Switches vertical sync, with the stored value inverted: 1 means off. The button changes its
 * flag, label, preference and display together, while the second component only applies the stored
 * choice at start, in both directions.
 */
#include "game/frame/VsyncButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SceneText.h"

using namespace zop;

namespace {
void setSync(World& w, int count) {
  // With no display service the call is skipped, but the button still stores and shows the choice.
  if (Display* d = w.services().display) d->setVSyncCount(count);
}
}  // namespace

// Acts only on a stored 1; otherwise V, the label and the display's sync count are left as they
// are.
void VsyncButton::start() {
  if (savekeys::vSync(world().prefs()) == 1) {
    showText(entity(), "Vsync:OFF");
    setSync(world(), 0);
    V = true;
  }
}

void VsyncButton::StringArgFunction() {
  auto& prefs = world().prefs();
  if (V) {
    savekeys::setVSync(prefs, 0);
    V = false;
    showText(entity(), "Vsync:ON");
    setSync(world(), 1);
    log("vSync = 30");
  } else {
    savekeys::setVSync(prefs, 1);
    showText(entity(), "Vsync:OFF");
    setSync(world(), 0);
    log("vSync = 0");
    V = true;
  }
}

void フレームレートScript::start() {
  if (savekeys::vSync(world().prefs()) == 1) {
    setSync(world(), 0);
    log("vSyncOFF");
  } else {
    setSync(world(), 1);
  }
}

// Changes the display's target only; the フレームレート field and the preferences keep their values.
void フレームレートScript::フレームレート変更(int fl) {
  if (Display* d = world().services().display) d->setTargetFrameRate(fl);
}

ZOP_COMPONENT(VsyncButton)
ZOP_COMPONENT(フレームレートScript)
