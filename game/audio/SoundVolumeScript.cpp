/*
 * Turns the single balance number into two bus volumes and sets them along with the master volume.
 * start does so once; apply is static so that the settings slider can repeat it after a change.
 */
#include "game/audio/SoundVolumeScript.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

// A balance of 0.4 gives music 0.6, while effects come to 1.4 and are clamped to 1.
float SoundVolumeScript::musicShare(float balance) { return std::clamp(1 - balance, 0.0f, 1.0f); }
float SoundVolumeScript::effectsShare(float balance) { return std::clamp(1 + balance, 0.0f, 1.0f); }

void SoundVolumeScript::apply(const PreferenceStore& prefs, AudioSystem& audio) {
  const float balance = savekeys::volumeBalance(prefs);
  audio.setMasterVolume(savekeys::volume(prefs));
  audio.setBusVolume(AudioBus::Music, musicShare(balance));
  audio.setBusVolume(AudioBus::Effects, effectsShare(balance));
}

void SoundVolumeScript::start() {
  if (AudioSystem* audio = world().services().audio) apply(world().prefs(), *audio);
}

ZOP_COMPONENT(SoundVolumeScript)
