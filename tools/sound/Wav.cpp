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

bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
  std::filesystem::path tmp = file;
  tmp += ".part";
  {
    std::ofstream o(tmp, std::ios::binary);
    if (!o) return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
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
    if (!o) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace zop::sound
