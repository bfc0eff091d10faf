/*
 * Checks a JSON number against the receiver's range while it is still in its wide type, and
 * narrows it only afterwards.
 */
#include "engine/core/JsonNumber.h"

#include <cmath>
#include <limits>

namespace zop {

std::optional<long long> wholeIn(const nlohmann::json& j, long long lo, long long hi) {
  if (j.is_number_unsigned()) {
    // Compared as unsigned: above 2^63 a signed read would wrap to a small number.
    const auto u = j.get<unsigned long long>();
    // A negative `hi` is ruled out first, as the cast would turn it into a huge limit.
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return std::nullopt;
    const auto v = static_cast<long long>(u);
    return v >= lo ? std::optional(v) : std::nullopt;
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<long long>();
  return v >= lo && v <= hi ? std::optional(v) : std::nullopt;
}

std::optional<float> floatIn(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  // Written as a negated `<=` so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace zop
