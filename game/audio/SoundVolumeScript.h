#pragma once
// Hands the player's stored master volume and music/effects balance to the audio system, which
// scales every source by them; the volumes and fades the game itself sets stay as they are.
#include "engine/core/Reflect.h"

namespace zop {
class AudioSystem;
class PreferenceStore;
}  // namespace zop

class SoundVolumeScript final : public zop::Component {
 public:
  void start() override;

  /// Applies the stored settings to `audio`.
  static void apply(const zop::PreferenceStore& prefs, zop::AudioSystem& audio);
  /// The music and effects volumes of a balance (-1 music only .. 1 effects only): the side
  /// the balance leans to stays at full.
  static float musicShare(float balance);
  static float effectsShare(float balance);

  static void reflect(zop::Reflector<SoundVolumeScript>&) {}
};
