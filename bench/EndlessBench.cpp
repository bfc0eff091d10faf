// Ten minutes of endless play on each stage, headless, with scripted inputs: the hero runs (or
// climbs), jumps and shoots, and whenever it dies it is revived through EndlessAds.Debug. The run
// must stay flat: entity count and memory at the end no higher than after the first minute,
// and frames within the 2 ms budget. Not a timing loop: one iteration, figures as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "bench/BenchSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"
#include "game/endless/EndlessAds.h"
#include "game/endless/EndlessGround.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/player/Player.h"

namespace {

using zop::bench::Clock;
using zop::bench::micros;

// The x of the lowest cloud above the hero's feet: where a climber heads next.
float nextCloudX(zop::World& world, zop::Vec3 hero) {
  float bestY = 1e9f, x = hero.x;
  world.forEach([&](zop::Entity& e) {
    if (e.destroyed() || !e.get<EndlessGround>()) return;
    for (zop::Transform* piece : e.transform().children()) {
      zop::Vec3 p = piece->position();
      if (p.y > hero.y + 0.5f && p.y < bestY) {
        bestY = p.y;
        x = p.x;
      }
    }
  });
  return x;
}

// Resident memory in MB (Linux; 0 elsewhere).
double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_EndlessTenMinutes(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* scenes[] = {"EndlessA", "EndlessB", "EndlessC", "EndlessD", "EndlessE"};
  const std::string scene = scenes[state.range(0) - 1];
  const bool vertical = scene == "EndlessD";
  fs::path data = fs::temp_directory_path() / ("zop-endless-" + std::to_string(std::random_device{}()));
  for (auto _ : state) {
    zop::GameOptions o;
    o.headless = true;
    o.dataDir = data;
    o.seed = 3;
    o.firstScene = scene;
    zop::GameHost host(o);
    if (!host.start()) {
      state.SkipWithError("the stage did not start");
      break;
    }
    zop::World& world = host.world();
    zop::Input& in = host.input();
    zop::Entity* panelButton = world.findAny("Revive");  // on the hidden result panel
    auto* ads = panelButton ? panelButton->get<EndlessAds>() : nullptr;
    auto* hero = world.findComponent<Player>();
    if (!ads || !hero) {
      state.SkipWithError("no revive button or hero");
      break;
    }
    constexpr int kFrames = 10 * 60 * 60;
    std::vector<double> times;
    times.reserve(kFrames);
    size_t entitiesAtMinute = 0, entitiesMax = 0, entitiesEnd = 0;
    double memAtMinute = 0;
    int deaths = 0;
    float heroX = 0;
    for (int f = 0; f < kFrames; ++f) {
      // Run right (a vertical stage: toward the next cloud up), jump twice a second, shoot.
      float dir = 1;
      if (vertical) {
        const zop::Vec3 at = hero->transform().position();
        const float dx = nextCloudX(world, at) - at.x;
        dir = std::abs(dx) < 0.5f ? 0.0f : (dx > 0 ? 1.0f : -1.0f);
      }
      in.setAxis("Horizontal", dir);
      in.setButton("Dash", true);
      in.setButton("Jump", f % 30 == 0);
      in.setButton("Attack", f % 20 == 0);
      auto t0 = Clock::now();
      host.frame(1.0 / 60);
      times.push_back(micros(t0, Clock::now()));
      if (hero->stop) {
        ++deaths;
        ads->Debug();
      }
      heroX = hero->transform().position().x;
      const size_t n = world.entityCount();
      if (f == 60 * 60) {
        entitiesAtMinute = n;
        memAtMinute = residentMb();
      }
      if (f >= 60 * 60) entitiesMax = std::max(entitiesMax, n);
      entitiesEnd = n;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["metres"] = EndlessManagerScript::到達距離;
    state.counters["deaths"] = deaths;
    state.counters["entities_1min"] = static_cast<double>(entitiesAtMinute);
    state.counters["entities_max_after"] = static_cast<double>(entitiesMax);
    state.counters["entities_end"] = static_cast<double>(entitiesEnd);
    state.counters["rss_1min_MB"] = memAtMinute;
    state.counters["rss_end_MB"] = residentMb();
    state.counters["frame_mean_us"] = sum / static_cast<double>(times.size());
    state.counters["frame_p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["frame_max_us"] = sorted.back();
    state.counters["hero_x"] = heroX;
    state.counters["hero_y"] = hero->transform().position().y;
    state.SetIterationTime(sum * 1e-6);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_EndlessTenMinutes)->DenseRange(1, 5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
