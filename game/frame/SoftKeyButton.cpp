/*
 * Cycles the stored control scheme and keeps V and the label in step with it. start() restores
 * both from the preferences; each press stores the next value, relabels the entity and reads the
 * value back into V.
 */
#include "game/frame/SoftKeyButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SceneText.h"

using namespace zop;

namespace {
const char* tiltLabel() { return OS::Win ? "Keyboard" : "Gyro Control"; }
}  // namespace

void SoftKeyButton::start() {
  // A stored 0 writes no label further down, so Windows needs its own here; elsewhere the entity's
  // existing text stays.
  if (OS::Win) showText(entity(), "Keyboard");
  int stored = savekeys::softKey(world().prefs());
  if (stored == 1) {
    showText(entity(), "Software Key");
    V = 1;
  } else if (stored == 2) {
    showText(entity(), "Joy-con R");
    V = 2;
  } else if (stored == 0) {
    V = 0;
  }
}

void SoftKeyButton::StringArgFunction() {
  auto& prefs = world().prefs();
  switch (V) {
    case 0:
      savekeys::setSoftKey(prefs, 1);
      showText(entity(), "Software Key");
      log("SK");
      break;
    case 1:
      savekeys::setSoftKey(prefs, 2);
      showText(entity(), "Joy-con R");
      log("JK");
      break;
    // Reached from 2 and from any V out of range, so an unknown value also returns to scheme 0.
    default:
      savekeys::setSoftKey(prefs, 0);
      showText(entity(), tiltLabel());
      log("GC");
      break;
  }
  V = savekeys::softKey(prefs);
}

ZOP_COMPONENT(SoftKeyButton)
