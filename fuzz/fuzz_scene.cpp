// Arbitrary bytes as a scene file: reading, checking and building it must never crash, and a
// scene that cannot be used must leave the world as it was.
#include <cstdint>
#include <string>

#include "engine/core/LoadError.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fw = zop::fuzz::fuzzWorld();
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zop::SceneFile scene = fw.assets.parseScene("Fuzz", "fuzz.json", text);
    size_t before = fw.world->entityCount();
    if (!fw.world->scenes().loadNow(scene) && fw.world->entityCount() != before) __builtin_trap();
  } catch (const zop::LoadError&) {
  }
  fw.settle();
  return 0;
}
