// A full course on its play screen, as the player gets it: 300 x 40 ground cells (12,000 blocks)
// built from the slot's string in the frame the screen starts, then frames of play with the
// hero walking on top. The build reports the resident memory the game holds afterwards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/GameHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "game/course/CourseFormat.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Resident memory in MB (0 where /proc is not there).
double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

/// The game, headless, with slot 1 holding a course of ground in every cell.
struct FullCourse {
  fs::path data = fs::temp_directory_path() / ("zop-course-bench-" + std::to_string(std::random_device{}()));
  std::unique_ptr<zop::GameHost> host;

  FullCourse() {
    zop::GameOptions o;
    o.headless = true;
    o.dataDir = data;
    o.firstScene = "TitleEditDataSelect";
    host = std::make_unique<zop::GameHost>(o);
    if (!host->start()) return;
    std::string s(course::kFullLength, '1');
    s.back() = '0';
    host->prefs().setInt("MakeData", 1);
    host->prefs().setString("Make1", s);
  }
  ~FullCourse() {
    host.reset();
    fs::remove_all(data);
  }
  /// Loads the play screen and runs the frame in which it builds; its wall time in ms.
  double build() {
    if (!host->world().scenes().loadNow("CourseMakePlay")) return -1;
    const auto t0 = Clock::now();
    host->frame(1.0 / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  /// Puts the hero on top of the course, walking right.
  void heroOnTop() {
    if (zop::Entity* hero = host->world().findWithTag("Player"))
      hero->transform().setPosition(zop::Vec3{5, course::kHeight - 0.5f, 0});
    host->input().setAxis("Horizontal", 1);
  }
};

void BM_CourseBuildFullInOneFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FullCourse c;
    state.ResumeTiming();
    const double ms = c.build();
    state.PauseTiming();
    if (ms < 0 || c.host->world().find("299,39") == nullptr) {
      state.SkipWithError("the course was not built");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CourseBuildFullInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Also the memory the whole game holds with the course up.
void BM_CourseFrameWithHero(benchmark::State& state) {
  FullCourse c;
  if (c.build() < 0) {
    state.SkipWithError("CourseMakePlay did not load");
    return;
  }
  c.heroOnTop();
  for (int i = 0; i < 30; ++i) c.host->frame(1.0 / 60);  // past the first steps
  int frames = 0;
  for (auto _ : state) {
    c.host->frame(1.0 / 60);
    // Back to the start before the hero walks off the far end (about 50 s on).
    if (++frames % 1800 == 0) {
      state.PauseTiming();
      c.heroOnTop();
      state.ResumeTiming();
    }
  }
  state.counters["entities"] = static_cast<double>(c.host->world().entityCount());
  state.counters["residentMB"] = residentMb();
}
BENCHMARK(BM_CourseFrameWithHero)->Unit(benchmark::kMicrosecond);

}  // namespace
