#pragma once
// A slider of the settings screen for the master volume or the music/effects balance. It shows
// the stored value, stores and applies every change at once, and lets the player hear it with
// a short sample sound.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"

class SoundVolumeSlider final : public zop::Component {
 public:
  zop::CompRef<zop::Slider> slider;
  bool balance = false;    ///< sets the balance; otherwise the master volume
  zop::AudioClipRef sample;  ///< played on the entity's own source as the value changes

  static constexpr float kSampleGap = 0.15f;  // seconds between samples while dragging

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<SoundVolumeSlider>& r) {
    r.field("slider", &SoundVolumeSlider::slider)
        .field("balance", &SoundVolumeSlider::balance)
        .field("sample", &SoundVolumeSlider::sample);
  }

 private:
  float stored() const;
  double lastSample_ = -1;
};
