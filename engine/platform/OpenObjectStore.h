#pragma once
// Picks the game's object store from its settings: the Parse Server when one is configured
// (ParseSettings), else the embedded SQLite file in the data folder.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/ParseSettings.h"

namespace zop {

/// Name of the embedded store's file inside the data folder.
inline constexpr std::string_view kEmbeddedStoreFileName = "online.sqlite3";

/// The store for `schema`: Parse when the data folder's settings or `env` name a server, else
/// the embedded one. Logs the server it chose (never a key).
std::unique_ptr<ObjectStore> openObjectStore(StoreSchema schema, const std::filesystem::path& dataFolder,
                                             const EnvLookup& env);

}  // namespace zop
