// A full course on its play screen, as the player gets it: 300 x 40 ground cells (12,000 blocks)
// built from the slot's string in the frame the screen starts, then frames of play with the
// hero walking on top.
//   - the build frame, against creating the same 12,000 box colliders straight in Box2D in the
//     same iteration ("ratio"), after one build that warms the heap;
//   - the first frame with a physics step after the build, against an ordinary one;
//   - a frame of play, with the resident memory the game holds.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "app/GameHost.h"
#include "bench/BenchSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "game/course/CourseFormat.h"

namespace {

namespace fs = std::filesystem;
using zop::bench::Clock;
using zop::bench::micros;
using zop::bench::residentMb;

/// Resident memory in MB (0 where /proc is not there).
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
  zop::World& world() { return host->world(); }
  /// Loads the play screen and runs the frame in which it builds; its wall time in micros.
  double build() {
    if (!world().scenes().loadNow("CourseMakePlay")) return -1;
    const auto t0 = Clock::now();
    host->frame(1.0 / 60);
    return micros(t0, Clock::now());
  }
  /// How many cells have their block, found by the cell's name.
  int blocks() const {
    int n = 0;
    for (int x = 0; x < course::kWidth; ++x)
      for (int y = 0; y < course::kHeight; ++y) n += host->world().find(course::cellName(x, y)) != nullptr;
    return n;
  }
  /// Whether the play screen is still up (a miss leaves it for another screen).
  bool playing() { return world().scenes().activeScene() == "CourseMakePlay" && world().find("299,39"); }
  /// Runs frames up to and including the next that holds a physics step; that frame's micros.
  double frameWithStep() {
    for (;;) {
      const double stepsBefore = world().time().fixedTime();
      const auto t0 = Clock::now();
      host->frame(1.0 / 60);
      const double us = micros(t0, Clock::now());
      if (world().time().fixedTime() != stepsBefore) return us;
    }
  }
  /// Puts the hero on top of the course, walking right.
  void heroOnTop() {
    if (zop::Entity* hero = world().findWithTag("Player"))
      hero->transform().setPosition(zop::Vec3{5, course::kHeight - 0.5f, 0});
    host->input().setAxis("Horizontal", 1);
  }
};

/// Makes the course's 12,000 box colliders straight in Box2D, as one static body's fixtures;
/// the micros it took.
double rawBox2DBlocks() {
  b2World w(b2Vec2(0, -9.81f));
  const auto t0 = Clock::now();
  b2BodyDef d;
  b2Body* ground = w.CreateBody(&d);
  for (int x = 0; x < course::kWidth; ++x)
    for (int y = 0; y < course::kHeight; ++y) {
      b2PolygonShape s;
      s.SetAsBox(0.5f, 0.5f, b2Vec2(static_cast<float>(x), static_cast<float>(y)), 0);
      b2FixtureDef f;
      f.shape = &s;
      ground->CreateFixture(&f);
    }
  return micros(t0, Clock::now());
}

void BM_CourseBuildFullInOneFrame(benchmark::State& state) {
  zop::bench::Paired times("build", "rawBox2D", "ms");
  // The first build of a run also pays for some 3,000 fresh pages (about 1 kB a block); it is
  // reported on its own, so the iterations compare like with like.
  double firstMs;
  {
    FullCourse c;
    firstMs = c.build() / 1000;
  }
  int blocks = 0;
  for (auto _ : state) {
    double ms;
    {
      FullCourse c;
      ms = c.build();
      blocks = c.blocks();
      if (ms < 0 || blocks != course::kWidth * course::kHeight) {
        state.SkipWithError("the course was not built");
        break;
      }
    }
    // After the game's memory went back, so neither side alone pays for fresh pages.
    times.add(state, ms, rawBox2DBlocks());
  }
  times.report(state);
  state.counters["blocks"] = blocks;
  state.counters["firstOfRun_ms"] = firstMs;
}
BENCHMARK(BM_CourseBuildFullInOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The broad phase is ready before play starts: the first frame that steps the world after the
// build costs no more than one a second later.
void BM_CourseFirstStepVsOrdinary(benchmark::State& state) {
  zop::bench::Paired times("first", "ordinary");
  for (auto _ : state) {
    FullCourse c;
    if (c.build() < 0) {
      state.SkipWithError("CourseMakePlay did not load");
      break;
    }
    // Off the start cell, which a course of ground in every cell buries: that first step would
    // time the hero being pushed out of a block.
    c.heroOnTop();
    const double first = c.frameWithStep();
    for (int i = 0; i < 60; ++i) c.host->frame(1.0 / 60);
    const double ordinary = c.frameWithStep();
    if (!c.playing()) {
      state.SkipWithError("the play screen was left");
      break;
    }
    times.add(state, first, ordinary);
  }
  times.report(state);
}
BENCHMARK(BM_CourseFirstStepVsOrdinary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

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
    // Turns every 30 s (about 135 cells), long before the far end, where the hero would fall
    // off and the game leave for the game-over screen.
    if (++frames % 1800 == 0) c.host->input().setAxis("Horizontal", (frames / 1800) % 2 ? -1 : 1);
  }
  // Frames of another screen would make the figure meaningless.
  if (!c.playing()) state.SkipWithError(("the play screen was left for " + c.world().scenes().activeScene()).c_str());
  state.counters["blocks"] = c.blocks();
  state.counters["residentMB"] = residentMb();
}
BENCHMARK(BM_CourseFrameWithHero)->Unit(benchmark::kMicrosecond);

}  // namespace
