// Drawing a full course: 300 x 40 block sprites into a 1920 x 1080 image with the software
// renderer (no window, no graphics card), the stage camera's view and the whole course in view,
// and the headless frame that only works out visibility.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/AssetStore.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 300, kHeight = 40;

// A one-frame atlas of its own, so the benchmark needs nothing from the build's assets.
fs::path makeAtlas() {
  fs::path dir = fs::temp_directory_path() / ("zop-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "art");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      bool mortar = y % 5 == 4 || (x + (y / 5) * 8) % 16 == 0;
      p[0] = mortar ? 120 : 200, p[1] = mortar ? 60 : 70, p[2] = 50, p[3] = 255;
    }
  IMG_SavePNG(s, (dir / "art" / "bench.png").string().c_str());
  SDL_FreeSurface(s);
  std::ofstream(dir / "art" / "bench.json")
      << R"({"image": "bench.png", "width": 16, "height": 16, "frames": {"block": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
  return dir;
}

struct Course {
  fs::path dir = makeAtlas();
  zop::AssetStore assets{{dir}};
  zop::Display display;
  zop::World world{services()};
  zop::Renderer renderer{assets, display};
  std::unique_ptr<zop::RenderTarget> image;
  zop::Camera* camera = nullptr;

  zop::Services services() {
    zop::Services s;
    s.assets = &assets;
    s.display = &display;
    return s;
  }
  explicit Course(bool draw) {
    display.setResolution(1920, 1080, false);
    world.addSubsystem(renderer);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        zop::Entity& e = world.create("block");
        e.transform().setPosition(zop::Vec3(static_cast<float>(x), static_cast<float>(y), 0));
        e.add<zop::Sprite>().setSprite("bench/block");
      }
    zop::Entity& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.add<zop::Camera>();
    if (draw) {
      image = zop::RenderTarget::inMemory({1920, 1080});
      renderer.setTarget(image.get());
    }
    world.runFrame(1.0 / 60);  // starts and first textures out of the way
  }
  ~Course() {
    world.removeSubsystem(renderer);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The stage camera, 15 units tall: about 27 x 15 blocks of the 12,000 are in view.
void BM_DrawCourseStageView(benchmark::State& state) {
  Course c(true);
  c.camera->transform().setPosition(zop::Vec3(20, 7.5f, 0));
  for (auto _ : state) c.renderer.render(c.world);
  state.counters["drawn"] = static_cast<double>(c.renderer.spritesDrawn());
}
BENCHMARK(BM_DrawCourseStageView)->Unit(benchmark::kMillisecond);

// Every one of the 12,000 blocks in view and drawn.
void BM_DrawCourseAllInView(benchmark::State& state) {
  Course c(true);
  c.camera->transform().setPosition(zop::Vec3(150, 20, 0));
  c.camera->viewHeight = 170;
  for (auto _ : state) c.renderer.render(c.world);
  state.counters["drawn"] = static_cast<double>(c.renderer.spritesDrawn());
}
BENCHMARK(BM_DrawCourseAllInView)->Unit(benchmark::kMillisecond);

// Headless: the same frame with nothing drawn, only animators and visibility.
void BM_HeadlessCourseFrame(benchmark::State& state) {
  Course c(false);
  c.camera->transform().setPosition(zop::Vec3(20, 7.5f, 0));
  for (auto _ : state) c.renderer.render(c.world);
}
BENCHMARK(BM_HeadlessCourseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
