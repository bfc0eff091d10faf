#include "tools/sound/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace zop::sound {

namespace {
void u32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void u16(std::ofstream& o, uint16_t v) {
  o.put(static_cast<char>(v & 0xFF));
  o.put(static_cast<char>(v >> 8));
}
}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate, size_t loopStart,
              size_t loopEnd) {
  std::filesystem::path tmp = file;
  tmp += ".part";
  {
    std::ofstream o(tmp, std::ios::binary);
    if (!o) return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    const bool looped = loopEnd > loopStart && loopEnd <= samples.size();
    constexpr uint32_t kSamplerBytes = 36 + 24;
    o.write("RIFF", 4);
    u32(o, 36 + bytes + (looped ? 8 + kSamplerBytes : 0));
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, static_cast<uint32_t>(rate));
    u32(o, static_cast<uint32_t>(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    for (float x : samples) u16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767))));
    if (looped) {
      // The sampler chunk: players that know it loop the section; others play on to the end.
      o.write("smpl", 4);
      u32(o, kSamplerBytes);
      u32(o, 0), u32(o, 0);                                    // manufacturer, product
      u32(o, static_cast<uint32_t>(1000000000u / static_cast<uint32_t>(rate)));  // ns per sample
      u32(o, 60), u32(o, 0), u32(o, 0), u32(o, 0);             // root note, tuning, SMPTE
      u32(o, 1), u32(o, 0);                                    // one loop, no extra data
      u32(o, 0), u32(o, 0);                                    // loop id, forward
      u32(o, static_cast<uint32_t>(loopStart));
      u32(o, static_cast<uint32_t>(loopEnd - 1));              // the last sample played
      u32(o, 0), u32(o, 0);                                    // fraction, repeat for ever
    }
    if (!o) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace zop::sound
