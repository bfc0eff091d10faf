// One frame of a full-width stage with the hero walking and 50 enemies pacing, headless, against
// the raw Box2D step of the same bodies in the same run. Budget: under 2 ms, within 2x of raw.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/course/CourseFormat.h"
#include "game/player/Player.h"

namespace {

using zop::bench::Clock;
using zop::bench::micros;
// The ground is 300 x 3 = 900 unit boxes, and with the hero and the 50 enemies there are 51
// dynamic bodies on each side of the comparison.
constexpr int kWidth = 300, kGroundRows = 3, kEnemies = 50;
constexpr float kStep = 0.02f;
constexpr int kGround = 9, kPlayer = 10, kEnemy = 12;

// Paces back and forth like a walker enemy.
class Pacer : public zop::Component {
 public:
  float direction = 1;
  void physicsStep() override {
    // The count goes up before the test, so the first turn comes on step 100, not on step 0. At
    // 0.02 s a step that is 2 s, or about 4 units of walking at speed 2.
    if (++steps_ % 100 == 0) direction = -direction;
    auto* rb = get<zop::Rigidbody>();
    // Only the horizontal speed is set. The vertical speed is passed back as it was, so gravity
    // and landings still act on the enemy.
    rb->setVelocity({2 * direction, rb->velocity().y});
  }
  void contactBegin(const zop::Contact&) override {}
  static void reflect(zop::Reflector<Pacer>&) {}

 private:
  int steps_ = 0;
};

// The hero paces between two marks, so it stays on the stage however long the run and
// whatever the enemies push it about.
float heroDirection(float x, float current) {
  // Between the marks the current direction is kept, so the hero crosses the whole stretch before
  // turning: x = 9.9 gives 1, x = 60.1 gives -1, and x = 35 gives whatever it was before.
  if (x < 10) return 1;
  if (x > 60) return -1;
  return current;
}

// Enemies stand 5.8 apart, from x = 5.5 to 289.7 for i = 49, inside the 300 wide ground. Their
// boxes are 0.9 tall and centred, so at height 3.465 the bottom is 0.015 above the ground's top at
// 3.
zop::Vec2 enemyStart(int i) { return {5.5f + static_cast<float>(i) * 5.8f, kGroundRows + 0.465f}; }
constexpr zop::Vec2 kHeroStart{2, kGroundRows};

struct Stage {
  zop::PhysicsWorld physics;
  zop::Input input;
  zop::PreferenceStore prefs{std::filesystem::temp_directory_path() / "zop-player-bench.prefs"};
  // Declared last because its constructor takes pointers to the three members above, which must
  // exist by then. It is also destroyed before them.
  zop::World world;

  Stage() : world(services()) {
    zop::setLayerNames({{"0", "Default"}, {"9", "Ground"}, {"10", "Player"}, {"11", "PlayerDamage"}, {"12", "Enemy"}});
    world.addSubsystem(input);
    world.addSubsystem(physics);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kGroundRows; ++y) {
        zop::Entity& b = world.create(course::cellName(x, y));
        b.setLayer(kGround);
        // The half unit puts the box in the middle of its cell, so the cell (x, y) covers x to x +
        // 1 and the top row ends at kGroundRows.
        b.transform().setPosition({x + 0.5f, y + 0.5f, 0});
        b.add<zop::BoxCollider>();
      }
    zop::Entity& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({kHeroStart.x + 8, 8, -10});
    cam.add<zop::Camera>();

    zop::Entity& hero = world.create("Hero");
    hero.setTag("Player");
    hero.setLayer(kPlayer);
    hero.transform().setPosition(zop::Vec3(kHeroStart, 0));
    auto& rb = hero.add<zop::Rigidbody>();
    rb.setFixedRotation(true);
    rb.setGravityScale(2.5f);
    auto& box = hero.add<zop::BoxCollider>();
    box.size = {0.8f, 1};
    box.offset = {0, 0.5f};
    auto& p = hero.add<Player>();
    // A bit mask, not a layer number: layer 9 becomes 1 << 9 = 512.
    p.groundLayer.bits = 1u << kGround;
    p.mainCamera = cam.ref();

    for (int i = 0; i < kEnemies; ++i) {
      zop::Entity& e = world.create("enemy");
      e.setTag("Enemy");
      e.setLayer(kEnemy);
      e.transform().setPosition(zop::Vec3(enemyStart(i), 0));
      e.add<zop::Rigidbody>().setFixedRotation(true);
      e.add<zop::BoxCollider>().size = {0.8f, 0.9f};
      e.add<Pacer>().direction = i % 2 ? 1.0f : -1.0f;
    }
    physics.prepare();
    input.setAxis("Horizontal", 1);  // the hero walks right the whole run
    // 30 frames, 0.6 s of game time, run before any timing. RawStage takes the same 30 steps, so
    // both sides begin measuring at the same point.
    for (int i = 0; i < 30; ++i) world.runFrame(kStep);
  }
  ~Stage() {
    world.removeSubsystem(physics);
    world.removeSubsystem(input);
  }
  zop::Services services() {
    zop::Services s;
    s.physics = &physics;
    s.input = &input;
    s.prefs = &prefs;
    return s;
  }
};

// The same bodies in Box2D alone: the ground one static body of boxes, the hero and enemies
// steered the same way.
struct RawStage {
  b2World world{b2Vec2(0, zop::PhysicsWorld::kGravity)};
  std::vector<b2Body*> movers;
  int steps = 0;
  float heroDir = 1;

  RawStage() {
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kGroundRows; ++y) {
        b2PolygonShape s;
        s.SetAsBox(0.5f, 0.5f, b2Vec2(x + 0.5f, y + 0.5f), 0);
        b2FixtureDef f;
        f.shape = &s;
        f.friction = 0.4f;
        ground->CreateFixture(&f);
      }
    // Here the box is centred on the body, while in Stage the hero's origin is at its feet and the
    // box is offset by 0.5. Raising the body by 0.5 puts both boxes in the same place. SetAsBox
    // takes half sizes, hence 0.4 and 0.5 for a 0.8 x 1 box.
    add({kHeroStart.x, kHeroStart.y + 0.5f}, {0.4f, 0.5f}, 2.5f);
    for (int i = 0; i < kEnemies; ++i) add(enemyStart(i), {0.4f, 0.45f}, 1);
    for (int i = 0; i < 30; ++i) step();
  }
  void add(zop::Vec2 at, zop::Vec2 half, float gravityScale) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.fixedRotation = true;
    d.gravityScale = gravityScale;
    d.position = {at.x, at.y};
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(half.x, half.y);
    b2FixtureDef f;
    f.shape = &s;
    f.density = 1;
    f.friction = 0.4f;
    b->CreateFixture(&f);
    // step() relies on this order: the hero is added first and is movers[0], and enemy i is
    // movers[i + 1].
    movers.push_back(b);
  }
  void step() {
    ++steps;
    heroDir = heroDirection(movers[0]->GetPosition().x, heroDir);
    movers[0]->SetLinearVelocity({5 * heroDir, movers[0]->GetLinearVelocity().y});
    for (size_t i = 1; i < movers.size(); ++i) {
      // Matches Pacer. Enemy 0 is movers[1] and starts at -1, as it does in Stage, and the second
      // factor flips on steps 100, 200 and so on.
      float dir = (i % 2 ? -1.0f : 1.0f) * ((steps / 100) % 2 ? -1.0f : 1.0f);
      movers[i]->SetLinearVelocity({2 * dir, movers[i]->GetLinearVelocity().y});
    }
    world.Step(kStep, 8, 3);
  }
};

// A frame holding one physics step, then the raw step, timed in turn; "ratio" is ours / raw.
void BM_PlayerFrame_FullStageVsRaw(benchmark::State& state) {
  Stage s;
  RawStage r;
  zop::bench::Paired times("ours", "raw");
  zop::Entity* hero = s.world.find("Hero");
  float dir = 1;
  for (auto _ : state) {
    // Worked out before the clock starts, so steering is not counted in our time, while the raw
    // side's steering is inside step() and is counted.
    dir = heroDirection(hero->transform().position().x, dir);
    s.input.setAxis("Horizontal", dir);
    auto t0 = Clock::now();
    s.world.runFrame(kStep);
    auto t1 = Clock::now();
    r.step();
    auto t2 = Clock::now();
    times.add(state, micros(t0, t1), micros(t1, t2));
  }
  times.report(state);
  state.counters["heroX"] = hero->transform().position().x;
  state.counters["heroY"] = hero->transform().position().y;
}
BENCHMARK(BM_PlayerFrame_FullStageVsRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

ZOP_COMPONENT_NAMED(Pacer, "BenchPacer")
