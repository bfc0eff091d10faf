// Arbitrary bytes as a Tiled map: parse it, turn it into entities and build them.
#include <cstdint>
#include <string>

#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TiledMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fw = zop::fuzz::fuzzWorld();
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zop::TiledMap map = zop::parseTiledMap(zop::parseJson(text, "fuzz.tmj"), "fuzz.tmj");
    zop::SceneFile scene;
    scene.name = "FuzzMap";
    scene.source = "fuzz.tmj";
    scene.entities = zop::mapEntities(map, {0, 0}, "fuzz.tmj");
    fw.world->scenes().loadNow(scene);
  } catch (const zop::LoadError&) {
  }
  fw.settle();
  return 0;
}
