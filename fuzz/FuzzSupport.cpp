#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Probe.h"

namespace zop::fuzz {

FuzzWorld::FuzzWorld() : assets({ZOP_FIXTURES}) {
  setLogToStderr(false);
  Services s;
  s.assets = &assets;
  s.input = &input;
  s.records = &records;
  world = std::make_unique<World>(s);
}

void FuzzWorld::settle() {
  for (int i = 0; i < 3; ++i) world->runFrame(1.0 / 60);
  world->clearForSceneLoad();
  records.clear();
  test::journal().clear();  // the test components write here; it must not grow across inputs
}

FuzzWorld& fuzzWorld() {
  static FuzzWorld w;
  return w;
}

}  // namespace zop::fuzz
