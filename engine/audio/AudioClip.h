#pragma once
// A sound named in data ("jump" is sound/jump.wav in the asset roots). The loader checks the
// file is there; the audio system reads it on first play.
#include <cstdint>
#include <string>

#include "engine/audio/MixHandle.h"
#include "engine/core/FieldTraits.h"

namespace zop {

struct AudioClip {
  std::string name;
  double seconds = 0;
  /// The section a looping source repeats, in seconds, from the file's sampler chunk; without
  /// one the whole clip (loopEnd 0).
  double loopStart = 0, loopEnd = 0;
  ChunkPtr chunk;  ///< null without a sound device
};

struct AudioClipRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

template <>
struct FieldTraits<AudioClipRef> {
  static const char* name() { return "sound"; }
  static ValueSetter<AudioClipRef> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const AudioClipRef& c) { return c ? nlohmann::json(c.name) : nlohmann::json(nullptr); }
};

/// The asset path of a clip's file.
std::string audioClipPath(const std::string& name);

/// The first loop of a WAV file's sampler ("smpl") chunk as [start, end) in samples; false when
/// the file has none or it is damaged.
bool readWavLoop(const std::string& path, uint32_t& start, uint32_t& end);

}  // namespace zop
