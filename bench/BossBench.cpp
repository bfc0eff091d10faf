// A flying boss pays its points as 5,000 "ScoreUp" messages at once: those messages and the
// frame in which they land (the score's counting-up display starting every time) must fit in
// one frame of the game. Measured on a real stage with its HUD, headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/GameHost.h"
#include "engine/core/Arg.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

void BM_BossPays5000ScoreUpsInOneFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path data = fs::temp_directory_path() / ("zop-bench-" + std::to_string(std::random_device{}()));
  zop::GameOptions o;
  o.headless = true;
  o.dataDir = data;
  o.firstScene = "TestStage";
  zop::GameHost host(o);
  if (!host.start()) {
    state.SkipWithError("the test stage did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) host.frame(1.0 / 60);
  zop::Entity* score = host.world().find("Score");
  if (!score) {
    state.SkipWithError("no score on the stage's HUD");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 5000; ++i) host.world().sendMessage(*score, "ScoreUp", zop::Arg{1});
    host.frame(1.0 / 60);
  }
  state.counters["frame_budget_ms"] = 1000.0 / 60;
  fs::remove_all(data);
}
BENCHMARK(BM_BossPays5000ScoreUpsInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
