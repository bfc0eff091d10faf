#pragma once
#include <filesystem>
#include <vector>

namespace zop::sound {

/// Writes mono 16-bit PCM; false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate);

}  // namespace zop::sound
