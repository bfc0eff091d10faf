// Ten minutes of endless play on each stage, headless, with scripted inputs: the hero runs (or
// climbs), jumps and shoots, and whenever it dies it is revived through EndlessAds.Debug. It
// reports whether the run stays flat (entity count and memory after the first minute and at the
// end) and its frame times against the 2 ms budget. Not a timing loop: one iteration, figures as
// counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
using zop::bench::residentMb;

// The x of the nearest cloud above the hero's feet (`up`), or of the one it stands on: where a
// climber heads next, or where it steps back to from an edge too far out to jump from.
float cloudX(zop::World& world, zop::Vec3 hero, bool up) {
  float bestY = up ? 1e9f : -1e9f, x = hero.x;
  world.forEach([&](zop::Entity& e) {
    if (e.destroyed() || !e.get<EndlessGround>()) return;
    for (zop::Transform* piece : e.transform().children()) {
      zop::Vec3 p = piece->position();
      const bool better = up ? (p.y > hero.y + 0.5f && p.y < bestY) : (p.y <= hero.y + 0.1f && p.y > bestY);
      if (better) {
        bestY = p.y;
        x = p.x;
      }
    }
  });
  return x;
}

// Resident memory in MB (Linux; 0 elsewhere).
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
    // Frame times go into fixed buckets of 10 us, so measuring adds no memory as the run goes.
    std::vector<int> buckets(2000, 0);
    double sum = 0, worst = 0;
    size_t entitiesAtMinute = 0, entitiesMax = 0, entitiesEnd = 0;
    double memAtMinute = 0, memAtFive = 0;
    int deaths = 0;
    float heroX = 0;
    for (int f = 0; f < kFrames; ++f) {
      // Run right (a vertical stage: toward the next cloud up), jump twice a second, shoot.
      float dir = 1;
      if (vertical) {
        const zop::Vec3 at = hero->transform().position();
        const bool onEdge = !hero->isGrounded && std::abs(Player::TATEBULLET) < 0.01f;
        const float dx = cloudX(world, at, !onEdge) - at.x;
        dir = std::abs(dx) < (onEdge ? 0.05f : 0.5f) ? 0.0f : (dx > 0 ? 1.0f : -1.0f);
      }
      in.setAxis("Horizontal", dir);
      in.setButton("Dash", true);
      in.setButton("Jump", f % 30 == 0);
      in.setButton("Attack", f % 20 == 0);
      auto t0 = Clock::now();
      host.frame(1.0 / 60);
      const double us = micros(t0, Clock::now());
      sum += us;
      worst = std::max(worst, us);
      ++buckets[std::min<size_t>(static_cast<size_t>(us / 10), buckets.size() - 1)];
      if (hero->stop) {
        ++deaths;
        ads->Debug();
      }
      // The headless record of every sound played (capped at 10,000 a kind) is the runner's, not
      // the game's: emptied each minute so the figures show the game alone.
      if (f % 3600 == 0) host.records().clear();
      heroX = hero->transform().position().x;
      const size_t n = world.entityCount();
      if (f == 60 * 60) {
        entitiesAtMinute = n;
        memAtMinute = residentMb();
      }
      if (f == 5 * 60 * 60) memAtFive = residentMb();
      if (f >= 60 * 60) entitiesMax = std::max(entitiesMax, n);
      entitiesEnd = n;
    }
    double p99 = 0;
    for (int i = 0, seen = 0; i < static_cast<int>(buckets.size()); ++i)
      if ((seen += buckets[static_cast<size_t>(i)]) >= kFrames * 99 / 100) {
        p99 = (i + 1) * 10.0;
        break;
      }
    state.counters["metres"] = EndlessManagerScript::到達距離;
    state.counters["deaths"] = deaths;
    state.counters["entities_1min"] = static_cast<double>(entitiesAtMinute);
    state.counters["entities_max_after"] = static_cast<double>(entitiesMax);
    state.counters["entities_end"] = static_cast<double>(entitiesEnd);
    state.counters["rss_1min_MB"] = memAtMinute;
    state.counters["rss_5min_MB"] = memAtFive;
    state.counters["rss_end_MB"] = residentMb();
    state.counters["frame_mean_us"] = sum / kFrames;
    state.counters["frame_p99_us"] = p99;
    state.counters["frame_max_us"] = worst;
    state.counters["hero_x"] = heroX;
    state.counters["hero_y"] = hero->transform().position().y;
    state.SetIterationTime(sum * 1e-6);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_EndlessTenMinutes)->DenseRange(1, 5)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
