#pragma once
// Numbers read from JSON within the range of what receives them. JSON's whole numbers reach
// 2^64 - 1 and its others 1.8e308, so a plain read would wrap (2^32 as 0, 2^64 - 1 as -1) or
// turn into infinity.
#include <optional>

#include <nlohmann/json.hpp>

namespace zop {

/// The whole number `j` holds when it is one from `lo` to `hi`; nothing for any other value.
std::optional<long long> wholeIn(const nlohmann::json& j, long long lo, long long hi);
/// The number `j` holds as a float when a float holds it (finite, within ±3.4e38).
std::optional<float> floatIn(const nlohmann::json& j);

}  // namespace zop
