/*
 * Keeps an ordered list of layer names in which a name's position is its sort index, found by
 * linear search. A new list replaces the old one whole, after it passes the checks, and lookups of
 * unknown names rely on "Default" being in it.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zop {

SortingLayers::SortingLayers() : names_{"Background", "Default", "Foreground", "UI", "NEWUI"} {}

bool SortingLayers::has(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

int SortingLayers::index(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    logParts("no sorting layer '", name, "'; drawing it with Default");
  }
  // This recursion ends at once because the constructor and set() both guarantee a "Default"
  // entry.
  return index("Default");
}

bool SortingLayers::set(const nlohmann::json& list) {
  if (!list.is_array() || list.empty()) return false;
  std::vector<std::string> names;
  for (auto& n : list) {
    if (!n.is_string() || n.get<std::string>().empty()) return false;
    if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end()) return false;
    names.push_back(n.get<std::string>());
  }
  if (std::find(names.begin(), names.end(), "Default") == names.end()) return false;
  names_ = std::move(names);
  // A name missing from the new table is then logged again.
  warned_.clear();
  return true;
}

}  // namespace zop
