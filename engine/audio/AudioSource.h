#pragma once
// Plays sound for its entity: its own clip (music, a loop) with play, stop, play position,
// volume and fades, and any number of one-shots over it. Sources keep their own time, so the
// play position reads the same with or without a sound device. A looping source repeats the
// section [loopStart, loopEnd) when loopEnd is set, else its clip's own loop section (an intro
// plays once), else the whole clip; the jump is sample-exact on the device.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixHandle.h"
#include "engine/core/Reflect.h"

namespace zop {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;
  /// Music: the music volume scales it and its one-shots; otherwise the effects volume does.
  bool music = false;
  float loopStart = 0, loopEnd = 0;

  void start() override;

  /// Plays its clip from the start (again, if it was playing).
  void Play();
  void Stop();
  /// Sets the clip by name and plays it.
  void PlayClip(std::string name);
  /// Plays `c` once over whatever plays; `volumeScale` multiplies the source's volume.
  void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
  void PlayOneShotByName(std::string name) { PlayOneShot(AudioClipRef{std::move(name)}); }
  bool isPlaying() const { return playing_; }
  /// Seconds into its clip.
  float time() const { return static_cast<float>(time_); }
  /// Moves the play position (clamped to the clip); plays on from there if it was playing.
  void setTime(float seconds);
  void SetVolume(float v);
  /// Changes the volume to `target` over `seconds`.
  void fadeTo(float target, float seconds);
  /// Fades to silence over `seconds`, then stops.
  void FadeOut(float seconds);
  /// Length of its clip in seconds (0 without one).
  float clipLength() const;
  /// Sets the section a loop repeats (seconds), from the next play on; an end of 0 goes back
  /// to the clip's own.
  void setLoopSection(float start, float end);

  static void reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("music", &AudioSource::music)
        .field("loopStart", &AudioSource::loopStart)
        .field("loopEnd", &AudioSource::loopEnd)
        .call("Play", &AudioSource::Play)
        .call("Stop", &AudioSource::Stop)
        .call("PlayClip", &AudioSource::PlayClip)
        .call("PlayOneShot", &AudioSource::PlayOneShotByName)
        .call("SetVolume", &AudioSource::SetVolume)
        .call("FadeOut", &AudioSource::FadeOut);
  }

 private:
  friend class AudioSystem;
  AudioSystem* system() const;
  bool playing_ = false;
  double time_ = 0;
  float fadeTarget_ = 1, fadeRate_ = 0;
  bool stopAfterFade_ = false;
  int channel_ = -1;
  ChunkPtr view_;      // part of the clip from a play position
  ChunkPtr loopView_;  // the loop section, which the channel goes on to
  float sentVolume_ = -1;
};

}  // namespace zop
