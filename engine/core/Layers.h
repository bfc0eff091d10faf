#pragma once
// The names of the 32 physics layers, read from data at start.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zop {

/// The layer with that name, or -1.
int layerByName(std::string_view name);
/// The name of layer 0-31 ("" when unnamed).
const std::string& layerName(int layer);
/// Replaces the table from {"0": "Default", "8": "Ground", ...}; false (table unchanged) on bad data.
bool setLayerNames(const nlohmann::json& names);
/// Back to the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI).
void resetLayerNames();

}  // namespace zop
