/*
 * Edits and loads a symmetric table of layer pairs, one 32-bit mask per layer. load() first parses
 * the whole object into a scratch array of what each layer accepts, and writes the rows only after
 * every entry has passed, so an early return leaves them alone.
 */
#include "engine/physics/CollisionMatrix.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"

namespace zop {

namespace {

// A layer named in data: by name, or by number as a string or an integer.
int layerOf(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    auto n = v.get<long long>();
    return n >= 0 && n < 32 ? static_cast<int>(n) : -1;
  }
  if (!v.is_string()) return -1;
  const std::string s = v.get<std::string>();
  // A name in the layer table wins over reading the same string as a number.
  if (int named = layerByName(s); named >= 0) return named;
  // At most two digits reach stoi, so it cannot throw: "07" gives 7, while "32" and "-1" give -1.
  if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  int n = std::stoi(s);
  return n < 32 ? n : -1;
}

std::string shown(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

void CollisionMatrix::allowAll() {
  for (auto& r : rows_) r = 0xFFFFFFFFu;
}

void CollisionMatrix::set(int a, int b, bool touch) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (touch) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

bool CollisionMatrix::load(const nlohmann::json& collisions, std::string& error) {
  if (!collisions.is_object()) {
    error = "\"collisions\" must map layer names to lists of layer names";
    return false;
  }
  uint32_t accepts[32];
  for (auto& a : accepts) a = 0xFFFFFFFFu;
  bool listed[32] = {};
  for (auto& [key, list] : collisions.items()) {
    int layer = layerOf(nlohmann::json(key));
    if (layer < 0) {
      error = "collisions: '" + key + "' is not a layer";
      return false;
    }
    // Different keys can mean one layer, such as its name and its number, so the check is on the
    // resolved index.
    if (listed[layer]) {
      error = "collisions: layer '" + key + "' is listed twice";
      return false;
    }
    if (!list.is_array()) {
      error = "collisions: '" + key + "' must have a list of layers";
      return false;
    }
    listed[layer] = true;
    uint32_t bits = 0;
    for (auto& other : list) {
      // The loop goes on after "*", so a bad name later in the list is still an error.
      if (other.is_string() && other.get<std::string>() == "*") {
        bits = 0xFFFFFFFFu;
        continue;
      }
      int o = layerOf(other);
      if (o < 0) {
        error = "collisions: '" + key + "' names '" + shown(other) + "', which is not a layer";
        return false;
      }
      bits |= 1u << o;
    }
    accepts[layer] = bits;
  }
  for (int a = 0; a < 32; ++a) {
    uint32_t r = 0;
    // If layer 3 lists only 5 and neither 4 nor 5 is listed, 3 and 5 touch, but 3 and 4 do not,
    // although 4 accepts 3.
    for (int b = 0; b < 32; ++b)
      if (((accepts[a] >> b) & 1u) && ((accepts[b] >> a) & 1u)) r |= 1u << b;
    rows_[a] = r;
  }
  return true;
}

}  // namespace zop
