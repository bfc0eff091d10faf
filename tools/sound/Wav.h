#pragma once
#include <filesystem>
#include <vector>

namespace zop::sound {

/// Writes mono 16-bit PCM, with a sampler chunk holding the loop [loopStart, loopEnd) when
/// loopEnd is set; false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate, size_t loopStart = 0,
              size_t loopEnd = 0);

}  // namespace zop::sound
