#pragma once
// The boss fanfare: played once, as a one-shot on its own audio source, in the first frame a
// boss of the gunner, arm or walker kind is seen beaten.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

class LevelClearSoundScript final : public zop::Component {
 public:
  zop::AudioClipRef Clear;
  bool sound = false;  ///< already played

  void update() override;

  static void reflect(zop::Reflector<LevelClearSoundScript>& r) {
    r.field("Clear", &LevelClearSoundScript::Clear).field("sound", &LevelClearSoundScript::sound);
  }
};
