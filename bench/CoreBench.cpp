// The runtime's costs on a full course: 300 x 40 blocks spawned from one template and named
// "x,y", found again by name, and one frame of them idle.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/course/CourseFormat.h"

namespace {

// A component that is called every frame and does nothing: the runtime's own per-frame cost.
class Idler final : public zop::Component {
 public:
  int frames = 0;
  void update() override { ++frames; }
};

constexpr int kWidth = 300, kHeight = 40;

struct Course {
  zop::AssetStore assets{{ZOP_FIXTURES}};
  zop::World world;
  zop::TemplateRef block;
  Course() : world(services()) { block = assets.templateRef("Block"); }
  zop::Services services() {
    zop::Services s;
    s.assets = &assets;
    return s;
  }
  // The course builder's way: each block gets its cell name as it is made.
  void build() {
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        world.spawnNamed(block, course::cellName(x, y), {static_cast<float>(x), static_cast<float>(y), 0});
  }
  // Spawning under the template's name, then renaming.
  void buildThenRename() {
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        world.spawn(block, {static_cast<float>(x), static_cast<float>(y), 0})->setName(course::cellName(x, y));
  }
};

void BM_SpawnAndName12000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto course = std::make_unique<Course>();
    state.ResumeTiming();
    course->build();
    benchmark::DoNotOptimize(course->world.entityCount());
    state.PauseTiming();
    course.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SpawnAndName12000)->Unit(benchmark::kMillisecond);

void BM_SpawnThenRename12000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto course = std::make_unique<Course>();
    state.ResumeTiming();
    course->buildThenRename();
    benchmark::DoNotOptimize(course->world.entityCount());
    state.PauseTiming();
    course.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SpawnThenRename12000)->Unit(benchmark::kMillisecond);

void BM_FindEachByName12000(benchmark::State& state) {
  Course course;
  course.build();
  std::vector<std::string> names;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) names.push_back(course::cellName(x, y));
  for (auto _ : state) {
    size_t found = 0;
    for (auto& n : names) found += course.world.find(n) != nullptr;
    if (found != names.size()) state.SkipWithError("a block was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_FindEachByName12000)->Unit(benchmark::kMillisecond);

void BM_IdleFrame12000(benchmark::State& state) {
  Course course;
  course.build();
  course.world.runFrame(1.0 / 60);  // starts run
  for (auto _ : state) course.world.runFrame(1.0 / 60);
}
BENCHMARK(BM_IdleFrame12000)->Unit(benchmark::kMicrosecond);

void BM_Frame12000Updating(benchmark::State& state) {
  Course course;
  course.build();
  course.world.forEach([](zop::Entity& e) { e.add<Idler>(); });
  course.world.runFrame(1.0 / 60);
  for (auto _ : state) course.world.runFrame(1.0 / 60);
}
BENCHMARK(BM_Frame12000Updating)->Unit(benchmark::kMicrosecond);

}  // namespace

ZOP_COMPONENT(Idler)
