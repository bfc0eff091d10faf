/*
 * Puts the saved sensitivity on the slider at start, then compares the two each frame and saves
 * when they differ.
 */
#include "game/frame/GyroSetScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void GyroSetScript::start() {
  if (Slider* s = slider.get()) s->setValueWithoutNotify(savekeys::gyro(world().prefs()));
}

void GyroSetScript::update() {
  Slider* s = slider.get();
  if (!s) return;
  auto& prefs = world().prefs();
  if (s->value != savekeys::gyro(prefs)) {
    savekeys::setGyro(prefs, s->value);
    // Reads the stored value back, so that if saving alters it the two match again instead of
    // being saved every frame.
    s->setValueWithoutNotify(savekeys::gyro(prefs));
    logParts(s->value);
  }
}

ZOP_COMPONENT(GyroSetScript)
