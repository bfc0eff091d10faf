/*
 * Script-facing controls of one sound source. Playback itself is passed to the world's
 * AudioSystem, and where there is none those calls do nothing. Volume, fades and loop sections are
 * only stored here as fields, with bad numbers ignored and the rest clamped.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ZOP_COMPONENT_NAMED(zop::AudioSource, "AudioSource")

namespace zop {

AudioSystem* AudioSource::system() const { return world().services().audio; }

void AudioSource::start() {
  if (playOnStart) Play();
}

void AudioSource::Play() {
  if (AudioSystem* a = system()) a->play(*this, 0);
}

void AudioSource::Stop() {
  if (AudioSystem* a = system()) a->stop(*this);
  fadeRate_ = 0;
  stopAfterFade_ = false;
}

void AudioSource::PlayClip(std::string name) {
  clip = AudioClipRef{std::move(name)};
  Play();
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  AudioSystem* a = system();
  if (!a || !c) return;
  if (const AudioClip* found = a->clip(c.name)) a->oneShot(*this, *found, volume * volumeScale);
}

void AudioSource::setTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  AudioSystem* a = system();
  if (!a) return;
  if (playing_) {
    // A playing source is restarted at the new time; a stopped one only remembers it, clamped to
    // the clip's length.
    a->play(*this, std::max(0.0f, seconds));
  } else {
    const AudioClip* c = a->clip(clip.name);
    time_ = c ? std::clamp<double>(seconds, 0, c->seconds) : 0;
  }
}

void AudioSource::SetVolume(float v) {
  if (!std::isfinite(v)) return;
  volume = std::clamp(v, 0.0f, 1.0f);
  fadeRate_ = 0;
}

void AudioSource::fadeTo(float target, float seconds) {
  if (!std::isfinite(target)) return;
  target = std::clamp(target, 0.0f, 1.0f);
  // Written this way round so that NaN, like zero and negative times, sets the volume at once.
  if (!(seconds > 0)) {
    volume = target;
    fadeRate_ = 0;
    return;
  }
  fadeTarget_ = target;
  fadeRate_ = (target - volume) / seconds;
  // A rate of 0 stands for no fade, so a fade that has no distance to cover gets a tiny rate
  // instead. Going from 1 to 0 in 2 s gives -0.5 per second.
  if (fadeRate_ == 0) fadeRate_ = target > volume ? 1e-6f : -1e-6f;
}

void AudioSource::FadeOut(float seconds) {
  fadeTo(0, seconds);
  stopAfterFade_ = true;
  if (!(seconds > 0)) Stop();
}

void AudioSource::setLoopSection(float start, float end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  loopStart = std::max(0.0f, start);
  loopEnd = std::max(0.0f, end);
}

float AudioSource::clipLength() const {
  AudioSystem* a = system();
  const AudioClip* c = a ? a->clip(clip.name) : nullptr;
  return c ? static_cast<float>(c->seconds) : 0;
}

}  // namespace zop
