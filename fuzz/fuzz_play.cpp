// Arbitrary bytes as a scene or a map, played: whatever loads gets a few frames of the whole game
// headless (its components, physics, routines and sound records) and each frame is drawn, world
// and interface, into an image in memory. Nothing may crash, hang or touch freed memory.
// The first byte picks the form: even, the rest is a scene file; odd, a Tiled map.
// Pictures need the generated atlases: point ZOP_ASSETS at a build's assets/ folder.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/LoadError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/TiledMap.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "tests/support/Probe.h"

namespace {

namespace fs = std::filesystem;

struct Player {
  fs::path data;
  // Never deleted: the game goes down with the process, as after a real run.
  zop::GameHost* host = nullptr;
  std::unique_ptr<zop::RenderTarget> image;

  Player() {
    zop::setLogToStderr(false);
    data = fs::temp_directory_path() / ("zop-fuzz-play-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    zop::GameOptions o;
    o.headless = true;
    o.dataDir = data;
    o.assetRoots = {ZOP_FIXTURES};
    o.clockStart = zop::LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 1;
    o.firstScene = "Empty";
    host = new zop::GameHost(o);
    if (!host->start()) __builtin_trap();
    // fontconfig drops blocks of the configuration it reads once per process: by design, not ours.
    __lsan_disable();
    (void)zop::TextPainter::fontDescription();
    __lsan_enable();
    image = zop::RenderTarget::inMemory({480, 270});
    host->renderer().setTarget(image.get());
  }
  ~Player() {
    std::error_code ec;
    fs::remove_all(data, ec);
  }

  // Ends everything the input made, kept entities too, so each input starts alike.
  void clear() {
    zop::World& world = host->world();
    world.forEach([&](zop::Entity& e) {
      if (!e.parent()) world.unkeep(e);
    });
    world.clearForSceneLoad();
    zop::Statics::instance().resetAll();
    host->records().clear();
    zop::test::journal().clear();  // the fixtures' test components write here
  }
};

Player& player() {
  static Player p;
  return p;
}

zop::SceneFile sceneOf(const zop::AssetStore& assets, const std::string& text, bool map) {
  if (!map) return assets.parseScene("FuzzPlay", "fuzz.json", text);
  zop::TiledMap m = zop::parseTiledMap(zop::parseJson(text, "fuzz.tmj"), "fuzz.tmj");
  zop::SceneFile scene;
  scene.name = "FuzzPlay";
  scene.source = "fuzz.tmj";
  scene.entities = zop::mapEntities(m, {0, 0}, "fuzz.tmj");
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  player();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Player& p = player();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    zop::SceneFile scene = sceneOf(p.host->assets(), text, data[0] & 1);
    if (p.host->world().scenes().loadNow(scene)) {
      // The frame it starts in, a few more, and one for a load that a component asked for.
      for (int i = 0; i < 6; ++i) p.host->frame(1.0 / 60);
    }
  } catch (const zop::LoadError&) {
  }
  p.clear();
  return 0;
}
