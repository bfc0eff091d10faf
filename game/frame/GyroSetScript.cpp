/*
 * Polls the slider and the stored gyro value each frame, using the last matched value to tell
 * which of them moved.
 */
#include "game/frame/GyroSetScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void GyroSetScript::start() {
  synced_ = savekeys::gyro(world().prefs());
  if (Slider* s = slider.get()) s->setValueWithoutNotify(synced_);
}

void GyroSetScript::update() {
  Slider* s = slider.get();
  if (!s) return;
  auto& prefs = world().prefs();
  const float stored = savekeys::gyro(prefs);
  // Must come first: with the store reset from 3 to 1, the test below would write the slider's 3
  // back.
  if (stored != synced_) {
    synced_ = stored;
    s->setValueWithoutNotify(stored);
    return;
  }
  if (s->value != stored) {
    savekeys::setGyro(prefs, s->value);
    // Read back so that synced_ matches the store even if setGyro changes the value.
    synced_ = savekeys::gyro(prefs);
    s->setValueWithoutNotify(synced_);
    logParts(s->value);
  }
}

ZOP_COMPONENT(GyroSetScript)
