// Start-up to the title screen without the waits the boot and the router make on purpose:
// making the game, reading its saved state and data, and building LOADING, startup and Title.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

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

}  // namespace
