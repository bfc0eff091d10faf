/*
 * Turns the settings lookup into one ready ObjectStore, giving the schema to a Parse backend when
 * settings come back and to a SQLite backend otherwise.
 */
#include "engine/platform/OpenObjectStore.h"

#include "engine/core/Log.h"
#include "engine/platform/ParseBackend.h"
#include "engine/platform/SqliteBackend.h"

namespace zop {

std::unique_ptr<ObjectStore> openObjectStore(StoreSchema schema, const std::filesystem::path& dataFolder,
                                             const EnvLookup& env) {
  if (auto settings = readParseSettings(dataFolder, env)) {
    // The schema is moved only on this path, which returns, so the fallback below still receives
    // it whole.
    auto store = std::make_unique<ObjectStore>(std::make_unique<ParseBackend>(std::move(schema), std::move(*settings)));
    logParts("Online store: ", store->description());
    return store;
  }
  // The embedded store is the default and says nothing.
  return std::make_unique<ObjectStore>(
      std::make_unique<SqliteBackend>(std::move(schema), dataFolder / std::string(kEmbeddedStoreFileName)));
}

}  // namespace zop
