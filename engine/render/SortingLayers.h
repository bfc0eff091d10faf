#pragma once
// Sorting layers by name, back to front. Sprites and world texts draw in layer order, then by
// their order within the layer. The table comes from render.json ("sortingLayers") when present.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zop {

class SortingLayers {
 public:
  SortingLayers();
  /// The layer's place, back to front; an unknown name sorts as "Default" (and is logged once).
  int index(std::string_view name) const;
  bool has(std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }
  /// Replaces the table from a list of names; false (table unchanged) when it is not one, or
  /// when it lacks "Default".
  bool set(const nlohmann::json& list);

 private:
  std::vector<std::string> names_;
  mutable std::vector<std::string> warned_;
};

}  // namespace zop
