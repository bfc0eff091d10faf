#pragma once
// A quiet world over the test fixtures for the loader fuzz targets.
#include <memory>

#include "engine/core/AssetStore.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Records.h"

namespace zop::fuzz {

struct FuzzWorld {
  FuzzWorld();
  AssetStore assets;
  Input input;
  Records records;
  std::unique_ptr<World> world;
  /// Runs a few frames and frees everything the input made.
  void settle();
};

/// One world for the whole run; entities from each input are cleared by settle().
FuzzWorld& fuzzWorld();

}  // namespace zop::fuzz
