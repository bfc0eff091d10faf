#pragma once
// Where the game keeps its per-user files (preferences, screenshots).
#include <filesystem>
#include <optional>
#include <string_view>

namespace zop {

/// Name of the preference file inside the data folder.
inline constexpr std::string_view kPreferenceFileName = "preferences.json";

/// The data folder: `override` when given (created if missing; empty means the current
/// folder), else SDL's per-user folder, else "zop-data" in the current folder. Failures to
/// create it are logged, not thrown.
std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& override);

}  // namespace zop
