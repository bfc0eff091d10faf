#include "engine/platform/OpenObjectStore.h"

#include "engine/core/Log.h"
#include "engine/platform/ParseBackend.h"
#include "engine/platform/SqliteBackend.h"

namespace zop {

std::unique_ptr<ObjectStore> openObjectStore(StoreSchema schema, const std::filesystem::path& dataFolder,
                                             const EnvLookup& env) {
  std::unique_ptr<StoreBackend> backend;
  if (auto settings = readParseSettings(dataFolder, env))
    backend = std::make_unique<ParseBackend>(std::move(schema), std::move(*settings));
  else
    backend = std::make_unique<SqliteBackend>(std::move(schema), dataFolder / std::string(kEmbeddedStoreFileName));
  auto store = std::make_unique<ObjectStore>(std::move(backend));
  logParts("Online store: ", store->description());
  return store;
}

}  // namespace zop
