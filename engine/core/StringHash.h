#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace zop {
/// Lets string-keyed maps be searched with a string_view without allocating.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
}  // namespace zop
