#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zop {
/// Lets string-keyed maps be searched with a string_view without allocating.
struct StringHash {
  using is_transparent = void;
  // FNV-1a: the keys are short names ("3,17", "Player"), where it beats the library's hash.
  size_t operator()(std::string_view s) const noexcept {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
}  // namespace zop
