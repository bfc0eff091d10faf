/*
 * Compares the slider with the stored preference every frame instead of listening for changes. A
 * difference is stored, read back and applied, and then the sample may sound.
 */
#include "game/audio/SoundVolumeSlider.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/SoundVolumeScript.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

float SoundVolumeSlider::stored() const {
  return balance ? savekeys::volumeBalance(world().prefs()) : savekeys::volume(world().prefs());
}

void SoundVolumeSlider::start() {
  if (Slider* s = slider.get()) s->setValueWithoutNotify(stored());
}

void SoundVolumeSlider::update() {
  Slider* s = slider.get();
  if (!s || s->value == stored()) return;
  auto& prefs = world().prefs();
  if (balance) savekeys::setVolumeBalance(prefs, s->value);
  else savekeys::setVolume(prefs, s->value);
  // Shows what was really stored: if storing altered the value, the slider would otherwise differ
  // again in the next frame.
  s->setValueWithoutNotify(stored());
  if (AudioSystem* audio = world().services().audio) SoundVolumeScript::apply(prefs, *audio);
  const double now = world().time().unscaledTime();
  // A negative lastSample_ means none has played yet. Unscaled time keeps the gap independent of
  // the game's time scale.
  if (sample && (lastSample_ < 0 || now - lastSample_ >= kSampleGap)) {
    lastSample_ = now;
    if (AudioSource* a = get<AudioSource>()) a->PlayOneShot(sample);
  }
}

ZOP_COMPONENT(SoundVolumeSlider)
