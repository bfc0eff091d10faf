/*
 * Keeps one table of 32 layer names for the whole process, filled with the built-in names on first
 * use. Lookups scan or index it, and changes replace it whole.
 */
#include "engine/core/Layers.h"

#include <array>
#include <nlohmann/json.hpp>

namespace zop {
namespace {
std::array<std::string, 32> defaults() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}
std::array<std::string, 32>& table() {
  static std::array<std::string, 32> t = defaults();
  return t;
}
}  // namespace

int layerByName(std::string_view name) {
  // Unnamed layers hold an empty string, so without this test "" would match the first of them.
  if (name.empty()) return -1;
  auto& t = table();
  for (int i = 0; i < 32; ++i)
    if (t[i] == name) return i;
  return -1;
}

const std::string& layerName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? table()[layer] : none;
}

bool setLayerNames(const nlohmann::json& names) {
  if (!names.is_object()) return false;
  // Names gather in a fresh table that is stored after the last entry passes. Layers left out
  // become unnamed, built-in ones included.
  std::array<std::string, 32> t;
  for (auto& [k, v] : names.items()) {
    int i = -1;
    try {
      // stoi stops at the first non-digit, so "8x" yields 8 with one character used and is
      // refused.
      size_t used = 0;
      i = std::stoi(k, &used);
      if (used != k.size()) return false;
    } catch (...) {
      return false;
    }
    if (i < 0 || i > 31 || !v.is_string()) return false;
    t[i] = v.get<std::string>();
  }
  table() = t;
  return true;
}

void resetLayerNames() { table() = defaults(); }

}  // namespace zop
