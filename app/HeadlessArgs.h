#pragma once
// The fields of a headless command, read with their type and range. A field that is missing,
// of another type or outside its range is refused (std::runtime_error) with a reason that
// names it, so a script stops at the line instead of running on a value it did not mean.
// The ranges are those listed in docs/headless.md.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace zop::headless {

/// A few hours of game time: enough for any soak, short of a step that never ends.
inline constexpr long long kMaxStepFrames = 3 * 60 * 60 * 60;
inline constexpr double kMaxStepSeconds = 3 * 60 * 60;
/// Pointer (canvas units), touches (window pixels) and casts (world units) stay within this.
inline constexpr double kMaxCoordinate = 100000;
/// Accelerometers, the device's and a Joy-Con's, in g.
inline constexpr double kMaxAcceleration = 16;
/// Ids that a script gives its pads, Joy-Cons and fingers.
inline constexpr long long kMaxDeviceId = 1000;
/// What a 32-bit float holds; a larger number would be stored as infinity.
inline constexpr double kMaxFloat = 3.4028234663852886e38;

const nlohmann::json& need(const nlohmann::json& c, const char* key);
std::string text(const nlohmann::json& c, const char* key);
/// A whole number from `lo` to `hi`.
long long whole(const nlohmann::json& c, const char* key, long long lo, long long hi);
/// A finite number from `lo` to `hi`.
double number(const nlohmann::json& c, const char* key, double lo, double hi);
/// A stored or passed float: finite and within what a float holds.
float floatValue(const nlohmann::json& c, const char* key);
/// A 32-bit int.
int intValue(const nlohmann::json& c, const char* key);
/// true or false; `fallback` when the field is absent.
bool flag(const nlohmann::json& c, const char* key, bool fallback);
/// [x, y], each within ±kMaxCoordinate.
Vec2 point(const nlohmann::json& c, const char* key);

}  // namespace zop::headless
