// The physics world's costs on a full course: 300 x 40 static blocks and 51 moving bodies (the
// hero and 50 enemies), each against raw Box2D doing the same in the same run.
//   - one fixed step: ours (sync, Box2D, write-back, contact callbacks) vs Box2D's Step alone;
//   - building the course: entities with block colliders, ready to step, vs creating the same
//     12,000 box fixtures straight in Box2D (alone, and with Box2D's own pairing done too);
//   - the first step after a build vs an ordinary one.
// The *VsRaw benchmarks time both sides in turn and report "ratio" (ours / raw).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/core/Blueprint.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/CourseFormat.h"

namespace {

using zop::bench::Clock;
using zop::bench::micros;
constexpr int kWidth = 300, kHeight = 40, kMovers = 51;
constexpr float kStep = 0.02f;

// Walks back and forth along the top of the course and hears its contacts, as the game's
// hero and enemies do.
class Walker : public zop::Component {
 public:
  float direction = 1;
  int touching = 0;
  void physicsStep() override {
    if (++steps_ % 100 == 0) direction = -direction;
    auto* rb = get<zop::Rigidbody>();
    rb->setVelocity({2 * direction, rb->velocity().y});
  }
  void contactBegin(const zop::Contact&) override { ++touching; }
  void contactStay(const zop::Contact&) override {}
  void contactEnd(const zop::Contact&) override { --touching; }

 private:
  int steps_ = 0;
};

// Standing on the course: within Box2D's contact skin of its top, so contacts begin at once.
zop::Vec2 moverStart(int i) { return {2.5f + static_cast<float>(i) * 5.8f, kHeight + 0.465f}; }

// The course as the game builds it: a block entity per cell, named "x,y", from a template.
struct Course {
  zop::PhysicsWorld physics;
  zop::World world;
  zop::TemplateRef block;

  Course() : world(services()) {
    zop::setLayerNames({{"0", "Default"}, {"9", "Ground"}, {"10", "Player"}});
    world.addSubsystem(physics);
    auto data = zop::parseEntity(nlohmann::json::parse(R"({"name": "Block", "layer": 9,
        "components": [ { "type": "BoxCollider" } ] })"),
                                 "bench");
    std::unordered_map<std::string, int> ids;
    zop::collectIds(data, ids);
    block.name = "Block";
    block.blueprint = std::make_shared<zop::Blueprint>(zop::compileBlueprint(data, ids, nullptr, "bench"));
  }
  ~Course() { world.removeSubsystem(physics); }
  zop::Services services() {
    zop::Services s;
    s.physics = &physics;
    return s;
  }
  void buildBlocks() {
    std::string name;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        world.spawnNamed(block, course::cellName(x, y), {x + 0.5f, y + 0.5f, 0});
      }
  }
  void addMovers() {
    for (int i = 0; i < kMovers; ++i) {
      zop::Entity& e = world.create("mover");
      e.setLayer(10);
      e.transform().setPosition(moverStart(i));
      auto& rb = e.add<zop::Rigidbody>();
      rb.setFixedRotation(true);
      e.add<zop::BoxCollider>().size = {0.8f, 0.9f};
      e.add<Walker>().direction = i % 2 ? 1.0f : -1.0f;
    }
  }
  void settle() {
    physics.prepare();
    for (int i = 0; i < 30; ++i) world.runFrame(kStep);
  }
};

// The same bodies straight in Box2D: every block a box fixture of one static body.
struct RawCourse {
  b2World world{b2Vec2(0, zop::PhysicsWorld::kGravity)};
  b2Body* ground = nullptr;
  std::vector<b2Body*> movers;
  int steps = 0;

  void buildBlocks() {
    b2BodyDef d;
    ground = world.CreateBody(&d);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        b2PolygonShape s;
        s.SetAsBox(0.5f, 0.5f, b2Vec2(x + 0.5f, y + 0.5f), 0);
        b2FixtureDef f;
        f.shape = &s;
        f.friction = 0.4f;
        ground->CreateFixture(&f);
      }
  }
  void pairNow() { const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts(); }
  void addMovers() {
    for (int i = 0; i < kMovers; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.fixedRotation = true;
      d.position = {moverStart(i).x, moverStart(i).y};
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape s;
      s.SetAsBox(0.4f, 0.45f);
      b2FixtureDef f;
      f.shape = &s;
      f.density = 1;
      f.friction = 0.4f;
      b->CreateFixture(&f);
      movers.push_back(b);
    }
  }
  void step() {
    ++steps;
    for (size_t i = 0; i < movers.size(); ++i) {
      float dir = (i % 2 ? 1.0f : -1.0f) * ((steps / 100) % 2 ? -1.0f : 1.0f);
      movers[i]->SetLinearVelocity({2 * dir, movers[i]->GetLinearVelocity().y});
    }
    world.Step(kStep, 8, 3);
  }
  void settle() {
    for (int i = 0; i < 30; ++i) step();
  }
};

// ---------------------------------------------------------------- one fixed step

void BM_Step_FullCourse(benchmark::State& state) {
  Course c;
  c.buildBlocks();
  c.addMovers();
  c.settle();
  for (auto _ : state) c.world.runFrame(kStep);
  state.counters["contactPairs"] = c.physics.stats().contactPairs;
  state.counters["fixtures"] = c.physics.stats().fixtures;
}
BENCHMARK(BM_Step_FullCourse)->Unit(benchmark::kMicrosecond);

void BM_Step_RawBox2D(benchmark::State& state) {
  RawCourse r;
  r.buildBlocks();
  r.addMovers();
  r.settle();
  for (auto _ : state) r.step();
  state.counters["contacts"] = r.world.GetContactCount();
}
BENCHMARK(BM_Step_RawBox2D)->Unit(benchmark::kMicrosecond);

// A frame holding one step: the Walkers' physicsStep, our step and its callbacks, then Box2D's
// step of the same course, timed in turn.
void BM_Step_FullCourseVsRaw(benchmark::State& state) {
  Course c;
  c.buildBlocks();
  c.addMovers();
  c.settle();
  RawCourse r;
  r.buildBlocks();
  r.addMovers();
  r.settle();
  zop::bench::Paired times("ours", "raw");
  for (auto _ : state) {
    auto t0 = Clock::now();
    c.world.runFrame(kStep);
    auto t1 = Clock::now();
    r.step();
    auto t2 = Clock::now();
    times.add(state, micros(t0, t1), micros(t1, t2));
  }
  times.report(state);
}
BENCHMARK(BM_Step_FullCourseVsRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- building the course

void BM_Build_FullCourse(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto c = std::make_unique<Course>();
    state.ResumeTiming();
    c->buildBlocks();
    c->physics.prepare();
    state.PauseTiming();
    state.counters["fixtures"] = c->physics.stats().fixtures;
    c.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build_FullCourse)->Unit(benchmark::kMillisecond);

void BM_Build_RawBox2D(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<RawCourse>();
    state.ResumeTiming();
    r->buildBlocks();
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build_RawBox2D)->Unit(benchmark::kMillisecond);

// Box2D's colliders made ready to step: its own pairing done at once instead of in the first step.
void BM_Build_RawBox2DPaired(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<RawCourse>();
    state.ResumeTiming();
    r->buildBlocks();
    r->pairNow();
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build_RawBox2DPaired)->Unit(benchmark::kMillisecond);

void BM_Build_FullCourseVsRaw(benchmark::State& state) {
  zop::bench::Paired times("ours", "raw", "ms");
  for (auto _ : state) {
    // Each side builds after the other's memory went back, so neither pays for fresh pages alone.
    auto c = std::make_unique<Course>();
    auto t0 = Clock::now();
    c->buildBlocks();
    c->physics.prepare();
    auto t1 = Clock::now();
    c.reset();
    auto r = std::make_unique<RawCourse>();
    auto t2 = Clock::now();
    r->buildBlocks();
    auto t3 = Clock::now();
    r.reset();
    times.add(state, micros(t0, t1), micros(t2, t3));
  }
  times.report(state);
}
BENCHMARK(BM_Build_FullCourseVsRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- first step after a build

void BM_Step_FirstAfterBuildVsOrdinary(benchmark::State& state) {
  zop::bench::Paired times("first", "ordinary");
  for (auto _ : state) {
    auto c = std::make_unique<Course>();
    c->world.runFrame(kStep);
    // Course and bodies spawned in one frame with no step, as the builder does: that frame's
    // end readies them. Then the first step, and one thirty steps later.
    c->buildBlocks();
    c->addMovers();
    c->world.runFrame(1.0 / 120);
    auto t0 = Clock::now();
    c->world.runFrame(kStep);
    auto t1 = Clock::now();
    for (int i = 0; i < 30; ++i) c->world.runFrame(kStep);
    auto t2 = Clock::now();
    c->world.runFrame(kStep);
    auto t3 = Clock::now();
    times.add(state, micros(t0, t1), micros(t2, t3));
    c.reset();
  }
  times.report(state);
}
BENCHMARK(BM_Step_FirstAfterBuildVsOrdinary)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

// Raw Box2D without pairing at build: its first step does the pairing.
void BM_Step_RawFirstAfterBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<RawCourse>();
    r->addMovers();
    r->buildBlocks();
    state.ResumeTiming();
    r->step();
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Step_RawFirstAfterBuild)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

ZOP_COMPONENT_NAMED(Walker, "BenchWalker")
