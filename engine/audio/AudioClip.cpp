/*
 * Turns a sound name from data into a checked reference, and finds the loop stored in a WAV file.
 * compile() validates once, while loading, and returns a setter that only copies the result into
 * the field. readWavLoop() walks the file's chunks itself until it meets the sampler chunk.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <vector>

#include "engine/core/AssetStore.h"

namespace zop {

std::string audioClipPath(const std::string& name) { return "sound/" + name + ".wav"; }

ValueSetter<AudioClipRef> FieldTraits<AudioClipRef>::compile(const nlohmann::json& j, FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    return [](AudioClipRef& f, const IdScope&) { f = {}; };
  if (!j.is_string()) throw LoadError(std::string("a sound is named by a string, got ") + j.type_name());
  std::string name = j.get<std::string>();
  if (name.find_first_of("/\\.") != std::string::npos) throw LoadError("'" + name + "' is not a sound name");
  // Without an asset store the name is accepted unchecked.
  if (ctx.assets && !ctx.assets->find(audioClipPath(name)))
    throw LoadError("no sound '" + name + "' (" + audioClipPath(name) + ")");
  AudioClipRef r{name};
  return [r](AudioClipRef& f, const IdScope&) { f = r; };
}

bool readWavLoop(const std::string& path, uint32_t& start, uint32_t& end) {
  std::ifstream in(path, std::ios::binary);
  auto u32 = [](const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(head, head + 4) != "RIFF" ||
      std::string(head + 8, head + 12) != "WAVE")
    return false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const uint32_t size = u32(chunk + 4);
    if (std::string(chunk, chunk + 4) != "smpl") {
      // RIFF chunks are padded to an even length: a chunk of 5 bytes is followed by one pad byte,
      // so 6 are skipped.
      in.seekg(size + (size & 1), std::ios::cur);
      continue;
    }
    // 36 bytes of sampler data, then 24 per loop: id, type, start, last sample, fraction, count.
    if (size < 36 + 24 || size > 1 << 20) return false;
    std::vector<unsigned char> body(size);
    if (!in.read(reinterpret_cast<char*>(body.data()), size)) return false;
    if (u32(body.data() + 28) == 0) return false;
    start = u32(body.data() + 36 + 8);
    const uint32_t last = u32(body.data() + 36 + 12);
    if (last < start) return false;
    // The file stores the last sample played, so one is added for the half-open range: 100 to 199
    // becomes [100, 200).
    end = last + 1;
    return true;
  }
  return false;
}

}  // namespace zop
