/*
 * Reads one field at a time from a JSON command and throws an error naming the key when it does
 * not fit. The readers of required fields go through need() for presence, and whole() and number()
 * hold the range checks that intValue() and floatValue() rely on before they narrow the result.
 */
#include "app/HeadlessArgs.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonNumber.h"

namespace zop::headless {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const char* key, const std::string& what) {
  throw std::runtime_error(std::string("\"") + key + "\" must be " + what);
}

// Default stream precision gives six digits, so 100000 prints in full and kMaxFloat as
// 3.40282e+38.
std::string shown(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string wholeRange(long long lo, long long hi) {
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

// The reference points into `c` and lasts only as long as it. A field holding null counts as
// present.
const json& need(const json& c, const char* key) {
  if (!c.contains(key)) throw std::runtime_error(std::string("missing \"") + key + "\"");
  return c[key];
}

std::string text(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_string()) fail(key, "a string");
  return v.get<std::string>();
}

long long whole(const json& c, const char* key, long long lo, long long hi) {
  const auto v = wholeIn(need(c, key), lo, hi);
  if (!v) fail(key, wholeRange(lo, hi));
  return *v;
}

double number(const json& c, const char* key, double lo, double hi) {
  const json& v = need(c, key);
  // NAN fails both comparisons, so a value of another type is refused by the same negated test as
  // one out of range.
  double d = v.is_number() ? v.get<double>() : NAN;
  if (!(d >= lo && d <= hi)) fail(key, "a number from " + shown(lo) + " to " + shown(hi));
  return d;
}

float floatValue(const json& c, const char* key) {
  return static_cast<float>(number(c, key, -kMaxFloat, kMaxFloat));
}

int intValue(const json& c, const char* key) { return static_cast<int>(whole(c, key, INT32_MIN, INT32_MAX)); }

bool flag(const json& c, const char* key, bool fallback) {
  if (!c.contains(key)) return fallback;
  if (!c[key].is_boolean()) fail(key, "true or false");
  return c[key].get<bool>();
}

Vec2 point(const json& c, const char* key) {
  const json& v = need(c, key);
  auto in = [](const json& n) { return n.is_number() && std::fabs(n.get<double>()) <= kMaxCoordinate; };
  // The size test must come before v[0] and v[1], since indexing a const array past its end is
  // undefined.
  if (!v.is_array() || v.size() != 2 || !in(v[0]) || !in(v[1]))
    fail(key, "[x, y], each from " + shown(-kMaxCoordinate) + " to " + shown(kMaxCoordinate));
  return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace zop::headless
