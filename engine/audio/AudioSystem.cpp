/*
 * Tracks what every AudioSource is playing on the frame clock and, when a sound device opened,
 * mirrors it onto SDL_mixer channels. play() loads and caches the clip, claims a reserved channel
 * and works out the loop section; beginFrame() then moves fades and play positions on, wraps loops
 * and hands back the channels of finished sounds through release(). Events are recorded with or
 * without a device, so a headless run leaves the same kind of trail. The mixer's thread meets this
 * code in channelDone, which shares nextChunk with the game thread through atomics.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Records.h"

namespace zop {

namespace {
// What each source channel goes on to when its intro ends. The mixer calls channelDone on its
// own thread, at the exact sample where the intro runs out, so the loop follows seamlessly.
std::array<std::atomic<Mix_Chunk*>, AudioSystem::kSourceChannels> nextChunk{};

void channelDone(int channel) {
  if (channel < 0 || channel >= AudioSystem::kSourceChannels) return;
  // The exchange empties the slot as it reads it, so a stored section is started once; a channel
  // with an empty slot simply ends.
  if (Mix_Chunk* c = nextChunk[static_cast<size_t>(channel)].exchange(nullptr)) Mix_PlayChannel(channel, c, -1);
}
}  // namespace

AudioSystem::AudioSystem(AssetStore& assets, Records& records, bool useDevice)
    : assets_(assets), records_(records), channels_(kSourceChannels, nullptr) {
  if (!useDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logParts("no sound: ", SDL_GetError(), "; sounds are only recorded");
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    logParts("no sound device: ", Mix_GetError(), "; sounds are only recorded");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device_ = true;
  Uint16 format = 0;
  int channels = 2;
  // The device may open with another rate or channel count than asked for, so the byte offsets in
  // play() use what it reports. 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
  Mix_QuerySpec(&rate_, &format, &channels);
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  // The first channels belong to sources; one-shots take any of the rest.
  Mix_ReserveChannels(kSourceChannels);
  Mix_ChannelFinished(channelDone);
}

AudioSystem::~AudioSystem() {
  if (device_) {
    // The callback and the pending sections go before the halt, because halting a channel also
    // reports it as finished and could start a loop again during shutdown.
    Mix_ChannelFinished(nullptr);
    for (auto& n : nextChunk) n.store(nullptr);
    Mix_HaltChannel(-1);
    for (AudioSource* s : sources_) {
      s->view_.reset();
      s->loopView_.reset();
    }
  }
  // Every chunk goes before the device closes: freeing one after Mix_CloseAudio touches a
  // mixer that is gone. The views point into the clips' samples, so they went first.
  clips_.clear();
  if (device_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

const AudioClip* AudioSystem::clip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second.get();
  // Logs a failing name once. Failures are not cached in clips_, so later calls look for the file
  // again, and beginFrame() can ask every frame.
  auto note = [&](const std::string& why) {
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
      missing_.push_back(name);
      log(why);
    }
    return nullptr;
  };
  auto path = assets_.find(audioClipPath(name));
  if (!path) return note("no sound '" + name + "' (" + audioClipPath(name) + ")");
  auto c = std::make_unique<AudioClip>();
  c->name = name;
  // The length comes from the file itself, so headless runs time sounds as the device would.
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path->string().c_str(), &format, &buf, &len))
    return note("sound '" + name + "' cannot be read: " + SDL_GetError());
  const int bytes = SDL_AUDIO_BITSIZE(format.format) / 8 * std::max<int>(1, format.channels);
  // Bytes over frame size over rate: 176,400 bytes of 16-bit stereo at 44,100 Hz are 44,100
  // frames, or 1 second.
  c->seconds = format.freq > 0 && bytes > 0 ? static_cast<double>(len) / bytes / format.freq : 0;
  SDL_FreeWAV(buf);
  uint32_t loopFrom = 0, loopTo = 0;
  // Loop points count sample frames. A loop that runs past the sound data is dropped, leaving
  // loopEnd at 0, which means the whole clip.
  if (format.freq > 0 && readWavLoop(path->string(), loopFrom, loopTo) && loopTo <= len / bytes) {
    c->loopStart = static_cast<double>(loopFrom) / format.freq;
    c->loopEnd = static_cast<double>(loopTo) / format.freq;
  }
  if (device_) {
    c->chunk.reset(Mix_LoadWAV(path->string().c_str()));
    if (!c->chunk) return note("sound '" + name + "' cannot be played: " + std::string(Mix_GetError()));
  }
  return (clips_[name] = std::move(c)).get();
}

void AudioSystem::setMasterVolume(float v) {
  master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
  // -1 lies outside the 0 to 1 range volumes are clamped to, so the next applyVolume() sends the
  // new level to the mixer.
  for (AudioSource* s : sources_) s->sentVolume_ = -1;
}

void AudioSystem::setBusVolume(AudioBus bus, float v) {
  float& b = bus_[static_cast<int>(bus)];
  b = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : b;
  for (AudioSource* s : sources_) s->sentVolume_ = -1;
}

float AudioSystem::gain(const AudioSource& s) const {
  return std::clamp(s.volume, 0.0f, 1.0f) * busVolume(s.music ? AudioBus::Music : AudioBus::Effects) * master_;
}

AudioSystem::Section AudioSystem::loopSection(const AudioSource& s, const AudioClip& c) {
  Section r{0, c.seconds};
  // With a 6 second clip, a section of 4 to 8 becomes 4 to 6, while 7 to 8 ends before it starts
  // and falls back to the whole clip below.
  if (s.loopEnd > 0) r = {s.loopStart, std::min<double>(s.loopEnd, c.seconds)};
  else if (c.loopEnd > 0) r = {c.loopStart, c.loopEnd};
  // A section too short to hear as one (or back to front) repeats the whole clip instead.
  if (!(r.end - r.start > 0.01)) r = {0, c.seconds};
  return r;
}

void AudioSystem::record(const char* event, const AudioSource& s, const std::string& clip, double at) {
  records_.add("audio", {{"event", event}, {"entity", s.entity().name()}, {"clip", clip}, {"at", at}});
}

void AudioSystem::applyVolume(AudioSource& s) {
  if (!device_ || s.channel_ < 0) return;
  float v = gain(s);
  if (v == s.sentVolume_) return;
  s.sentVolume_ = v;
  Mix_Volume(s.channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::release(AudioSource& s) {
  if (s.channel_ >= 0) {
    if (device_) {
      // Must come before the halt: halting calls channelDone, which would otherwise start the loop
      // section on the channel being given up.
      nextChunk[static_cast<size_t>(s.channel_)].store(nullptr);
      Mix_HaltChannel(s.channel_);
    }
    channels_[static_cast<size_t>(s.channel_)] = nullptr;
    s.channel_ = -1;
  }
  // The views are freed only after the halt, since the mixer reads them while the channel plays.
  // They borrow the clip's samples, which stay.
  s.view_.reset();
  s.loopView_.reset();
}

void AudioSystem::play(AudioSource& s, double from) {
  const AudioClip* c = clip(s.clip.name);
  release(s);
  s.time_ = c ? std::clamp(from, 0.0, c->seconds) : 0;
  s.playing_ = c != nullptr && c->seconds > 0;
  if (!s.playing_) return;
  const Section loop = loopSection(s, *c);
  // Starting at or past the loop's end goes to its start: with a loop of 2 to 6 seconds, a seek to
  // 7 plays from 2.
  if (s.loop && s.time_ >= loop.end) s.time_ = loop.start;
  record(from > 0 ? "seek" : "play", s, c->name, s.time_);
  if (!device_ || !c->chunk) return;
  auto free = std::find(channels_.begin(), channels_.end(), nullptr);
  if (free == channels_.end()) {
    // The source still counts as playing and its position moves on; only the device output is
    // absent.
    logParts(s.entity().name(), ": more than ", kSourceChannels, " sources playing; this one is silent");
    return;
  }
  s.channel_ = static_cast<int>(free - channels_.begin());
  *free = &s;
  // The channel may keep the volume of its last user, so this source's level has to be sent even
  // if unchanged.
  s.sentVolume_ = -1;
  applyVolume(s);
  // Offsets into the clip in whole sample frames of the device's format.
  const Uint32 frames = c->chunk->alen / static_cast<Uint32>(frameBytes_);
  auto at = [&](double seconds) {
    // Rounds to a frame before multiplying, so an offset never splits a sample: 0.5 s at 44,100 Hz
    // and 4 bytes a frame is 22,050 frames, byte 88,200.
    return std::min<Uint32>(frames, static_cast<Uint32>(std::lround(seconds * rate_))) * static_cast<Uint32>(frameBytes_);
  };
  const Uint32 offset = at(s.time_);
  if (!s.loop) {
    if (offset == 0) Mix_PlayChannel(s.channel_, c->chunk.get(), 0);
    else if (offset < c->chunk->alen) {
      // The rest of the clip from the play position, without a copy.
      s.view_.reset(Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset));
      if (s.view_) Mix_PlayChannel(s.channel_, s.view_.get(), 0);
    }
    return;
  }
  const Uint32 from0 = at(loop.start), to = at(loop.end);
  Mix_Chunk* section = c->chunk.get();
  if (from0 != 0 || to != c->chunk->alen) {
    s.loopView_.reset(Mix_QuickLoad_RAW(c->chunk->abuf + from0, to - from0));
    section = s.loopView_.get();
  }
  if (!section) return;
  if (offset == from0) {
    Mix_PlayChannel(s.channel_, section, -1);
    return;
  }
  // Up to the loop's end once, then the section on repeat.
  s.view_.reset(Mix_QuickLoad_RAW(c->chunk->abuf + offset, to - offset));
  if (!s.view_) return;
  // Stored before playback starts, because a very short intro could end on the mixer's thread
  // before a later store.
  nextChunk[static_cast<size_t>(s.channel_)].store(section);
  Mix_PlayChannel(s.channel_, s.view_.get(), 0);
}

void AudioSystem::stop(AudioSource& s) {
  if (s.playing_) record("stop", s, s.clip.name, s.time_);
  s.playing_ = false;
  s.time_ = 0;
  release(s);
}

void AudioSystem::oneShot(AudioSource& s, const AudioClip& c, float volume) {
  record("oneshot", s, c.name, 0);
  if (!device_ || !c.chunk) return;
  // The source's own volume is not applied here, unlike in gain(), so `volume` must already
  // include it.
  const float v = volume * busVolume(s.music ? AudioBus::Music : AudioBus::Effects) * master_;
  // -1 takes a free unreserved channel. With none free the sound is dropped, though already
  // recorded.
  int ch = Mix_PlayChannel(-1, c.chunk.get(), 0);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::beginFrame(World& world) {
  const double dt = world.time().unscaledDeltaTime();
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource& s = *sources_[i];
    // Fades run even while the source is silent. The rate's sign tells which side of the target
    // counts as arrived, and the volume then lands exactly on it.
    if (s.fadeRate_ != 0) {
      float v = s.volume + s.fadeRate_ * static_cast<float>(dt);
      bool done = s.fadeRate_ > 0 ? v >= s.fadeTarget_ : v <= s.fadeTarget_;
      s.volume = done ? s.fadeTarget_ : v;
      if (done) {
        s.fadeRate_ = 0;
        if (s.stopAfterFade_) {
          s.stopAfterFade_ = false;
          stop(s);
        }
      }
    }
    if (!s.playing_) continue;
    const AudioClip* c = clip(s.clip.name);
    if (!c) {
      s.playing_ = false;
      continue;
    }
    s.time_ += dt;
    const Section loop = loopSection(s, *c);
    if (s.loop && s.time_ >= loop.end) {
      // Carries the overshoot into the loop, even after a long frame: for 2 to 6 seconds, a time
      // of 15 becomes 2 + fmod(9, 4) = 3. The device makes its own jump, so nothing is restarted.
      s.time_ = loop.start + std::fmod(s.time_ - loop.end, loop.end - loop.start);
    } else if (s.time_ >= c->seconds) {
      // A sound that runs out resets like stop() but records no "stop" event.
      s.playing_ = false;
      s.time_ = 0;
      release(s);
      continue;
    }
    applyVolume(s);
  }
}

AudioSource* AudioSystem::source(Component& c) {
  const bool is = isSource_.get(c, [](const Component& x) { return dynamic_cast<const AudioSource*>(&x) != nullptr; });
  return is ? static_cast<AudioSource*>(&c) : nullptr;
}

void AudioSystem::componentAdded(Component& c) {
  if (auto* s = source(c)) sources_.push_back(s);
}

void AudioSystem::componentRemoved(Component& c) {
  if (auto* s = source(c)) {
    release(*s);
    s->playing_ = false;
    // sources_ holds plain pointers, so a removed component must leave it before beginFrame() runs
    // again. Repeating the release after entityDestroyed() does no harm.
    std::erase(sources_, s);
  }
}

void AudioSystem::entityDestroyed(Entity& e) {
  // A destroyed entity falls silent at once.
  for (auto& c : e.components())
    if (auto* s = source(*c)) {
      release(*s);
      // The source stays in sources_ until it is removed; the cleared flag keeps beginFrame() from
      // advancing it.
      s->playing_ = false;
    }
}

void AudioSystem::entityReleased(Entity& e) {
  for (auto& c : e.components()) componentRemoved(*c);
}

}  // namespace zop
