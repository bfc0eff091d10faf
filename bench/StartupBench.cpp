// Start-up to the title screen without the waits the boot and the router make on purpose:
// making the game, reading its saved state and data, and building LOADING, startup and Title.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/GameHost.h"
#include "engine/core/SceneManager.h"

namespace {

void BM_StartupToTitle(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() / ("zop-bench-" + std::to_string(std::random_device{}()));
  for (auto _ : state) {
    zop::GameOptions o;
    o.headless = true;
    o.dataDir = data;
    zop::GameHost host(o);
    bool ok = host.start() && host.world().scenes().loadNow("startup") && host.world().scenes().loadNow("Title");
    host.frame(1.0 / 60);
    if (!ok) state.SkipWithError("a start-up scene did not load");
  }
  fs::remove_all(data);
}
BENCHMARK(BM_StartupToTitle)->Unit(benchmark::kMillisecond);

// Each story scene, loaded as a door or orb loads it, with its first frame: each is held to the
// start-up budget too, so no stage makes the player wait longer than the game's own start.
void BM_StorySceneLoad(benchmark::State& state, const char* scene) {
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() / ("zop-bench-" + std::to_string(std::random_device{}()));
  zop::GameOptions o;
  o.headless = true;
  o.dataDir = data;
  o.seed = 3;
  zop::GameHost host(o);
  if (!host.start()) state.SkipWithError("the game did not start");
  for (auto _ : state) {
    if (!host.world().scenes().loadNow(scene)) state.SkipWithError("the scene did not load");
    host.frame(1.0 / 60);
    state.PauseTiming();
    host.world().scenes().loadNow("Title");
    state.ResumeTiming();
  }
  fs::remove_all(data);
}

const bool kStoryScenes = [] {
  for (const char* s : {"Level1", "L11", "L18", "L13", "Level2", "L21", "L29", "L212", "Level20", "L12", "Laaa",
                        "L27", "Level3", "L31", "L310", "L312", "L39", "Level4", "L41", "L412", "L413", "L444",
                        "Level5", "L52", "L51", "Level6", "RESULT", "L999", "L1000", "L1001", "L9999",
                        "Stage999"})
    benchmark::RegisterBenchmark((std::string("BM_StorySceneLoad/") + s).c_str(), BM_StorySceneLoad, s)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
