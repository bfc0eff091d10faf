#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Records.h"

namespace zop {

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
  Mix_QuerySpec(&rate_, &format, &channels);
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  // The first channels belong to sources; one-shots take any of the rest.
  Mix_ReserveChannels(kSourceChannels);
}

AudioSystem::~AudioSystem() {
  if (device_) {
    Mix_HaltChannel(-1);
    for (AudioSource* s : sources_)
      if (s->view_) Mix_FreeChunk(s->view_), s->view_ = nullptr;
  }
  for (auto& [n, c] : clips_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  if (device_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

const AudioClip* AudioSystem::clip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second.get();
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
  c->seconds = format.freq > 0 && bytes > 0 ? static_cast<double>(len) / bytes / format.freq : 0;
  SDL_FreeWAV(buf);
  if (device_) {
    c->chunk = Mix_LoadWAV(path->string().c_str());
    if (!c->chunk) return note("sound '" + name + "' cannot be played: " + std::string(Mix_GetError()));
  }
  return (clips_[name] = std::move(c)).get();
}

void AudioSystem::setMasterVolume(float v) {
  master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
  for (AudioSource* s : sources_) s->sentVolume_ = -1;
}

void AudioSystem::record(const char* event, const AudioSource& s, const std::string& clip, double at) {
  records_.add("audio", {{"event", event}, {"entity", s.entity().name()}, {"clip", clip}, {"at", at}});
}

void AudioSystem::applyVolume(AudioSource& s) {
  if (!device_ || s.channel_ < 0) return;
  float v = std::clamp(s.volume, 0.0f, 1.0f) * master_;
  if (v == s.sentVolume_) return;
  s.sentVolume_ = v;
  Mix_Volume(s.channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::release(AudioSource& s) {
  if (s.channel_ >= 0) {
    if (device_) Mix_HaltChannel(s.channel_);
    channels_[static_cast<size_t>(s.channel_)] = nullptr;
    s.channel_ = -1;
  }
  if (s.view_) {
    Mix_FreeChunk(s.view_);
    s.view_ = nullptr;
  }
}

void AudioSystem::play(AudioSource& s, double from) {
  const AudioClip* c = clip(s.clip.name);
  release(s);
  s.time_ = c ? std::clamp(from, 0.0, c->seconds) : 0;
  s.playing_ = c != nullptr && c->seconds > 0;
  if (!s.playing_) return;
  record(from > 0 ? "seek" : "play", s, c->name, s.time_);
  if (!device_ || !c->chunk) return;
  auto free = std::find(channels_.begin(), channels_.end(), nullptr);
  if (free == channels_.end()) {
    logParts(s.entity().name(), ": more than ", kSourceChannels, " sources playing; this one is silent");
    return;
  }
  s.channel_ = static_cast<int>(free - channels_.begin());
  *free = &s;
  s.sentVolume_ = -1;
  applyVolume(s);
  Uint32 offset = static_cast<Uint32>(s.time_ * rate_) * static_cast<Uint32>(frameBytes_);
  if (offset == 0) {
    s.channelLoops_ = s.loop;
    Mix_PlayChannel(s.channel_, c->chunk, s.loop ? -1 : 0);
  } else if (offset < c->chunk->alen) {
    // The rest of the clip from the play position, without a copy.
    s.view_ = Mix_QuickLoad_RAW(c->chunk->abuf + offset, c->chunk->alen - offset);
    s.channelLoops_ = false;
    if (s.view_) Mix_PlayChannel(s.channel_, s.view_, 0);
  }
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
  int ch = Mix_PlayChannel(-1, c.chunk, 0);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::beginFrame(World& world) {
  const double dt = world.time().unscaledDeltaTime();
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource& s = *sources_[i];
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
    if (s.time_ >= c->seconds) {
      if (!s.loop) {
        s.playing_ = false;
        s.time_ = 0;
        release(s);
        continue;
      }
      s.time_ = std::fmod(s.time_, c->seconds);
      // A clip started part way through goes round whole from now on.
      if (device_ && c->chunk && s.channel_ >= 0 && !s.channelLoops_) {
        int ch = s.channel_;
        if (s.view_) Mix_HaltChannel(ch), Mix_FreeChunk(s.view_), s.view_ = nullptr;
        s.channelLoops_ = true;
        Mix_PlayChannel(ch, c->chunk, -1);
      }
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
    std::erase(sources_, s);
  }
}

void AudioSystem::entityDestroyed(Entity& e) {
  // A destroyed entity falls silent at once.
  for (auto& c : e.components())
    if (auto* s = source(*c)) {
      release(*s);
      s->playing_ = false;
    }
}

void AudioSystem::entityReleased(Entity& e) {
  for (auto& c : e.components()) componentRemoved(*c);
}

}  // namespace zop
