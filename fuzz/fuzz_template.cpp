// Arbitrary bytes as a template file: read, expand, compile and spawn.
#include <cstdint>
#include <string>

#include "engine/core/AssetStore.h"
#include "engine/core/Blueprint.h"
#include "engine/core/LoadError.h"
#include "fuzz/FuzzSupport.h"

// Takes one input through the chain in order: parse the JSON, expand its templates, collect the
// ids, compile the blueprint, spawn it. A LoadError at one step skips the rest and counts as a
// proper refusal; the world is settled either way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fw = zop::fuzz::fuzzWorld();
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zop::EntityData raw = zop::parseEntity(zop::parseJson(text, "fuzz.json"), "fuzz.json");
    zop::EntityData expanded = zop::expandTemplates(raw, fw.assets, "fuzz.json");
    std::unordered_map<std::string, int> ids;
    zop::collectIds(expanded, ids);
    zop::Blueprint bp = zop::compileBlueprint(expanded, ids, &fw.assets, "fuzz.json");
    zop::instantiate(*fw.world, bp, {1, 2, 0}, 0, nullptr);
  } catch (const zop::LoadError&) {
  }
  fw.settle();
  return 0;
}
