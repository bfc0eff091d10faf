/*
 * Checks the order of work inside one world frame and how frame time turns into physics steps. The
 * tests build entities in the fixture's world, advance it with frames(n) or runFrame, then read
 * counters on Probe or the journal, a shared list of strings that component hooks and
 * PhaseRecorder append to. As the journal gathers everything in order, a test that compares it
 * whole must know what was written before.
 */
#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using FrameTest = WorldFixture;

// Writes the subsystem phases into the journal beside the component hooks.
struct PhaseRecorder : Subsystem {
  void beginFrame(World&) override { journal().push_back("input"); }
  void physicsStep(World&, float) override { journal().push_back("world-step"); }
  void render(World&) override { journal().push_back("render"); }
  void endFrame(World&) override { journal().push_back("end"); }
};

// Asks for its own call with zero delay from start(), to show where in a frame scheduled calls
// run: after the updates and before render. The reflect entry ties the string "Fire" to the
// method.
class Scheduler : public Component {
 public:
  void start() override { schedule("Fire", 0.0f); }
  void Fire() { journal().push_back("scheduled"); }
  static void reflect(Reflector<Scheduler>& r) { r.call("Fire", &Scheduler::Fire); }
};

TEST_F(FrameTest, RunsPhasesInOrder) {
  PhaseRecorder rec;
  world->addSubsystem(rec);
  Entity& e = world->create("e");
  e.add<Probe>().label = "p";
  e.add<Scheduler>();
  journal().clear();
  // The first 1/60 s frame holds no physics step (0.0167 < 0.02); the second holds one.
  frames(2);
  // "scheduled" and "p:start" stand in the first frame alone, since start runs once and asks for
  // one call.
  std::vector<std::string> want = {"input", "p:start", "p:update", "scheduled", "render", "end",
                                   "input", "p:step", "world-step", "p:update", "render", "end"};
  EXPECT_EQ(journal(), want);
  // The recorder is a local that the fixture's world would outlive, so it has to be taken out
  // before the test returns.
  world->removeSubsystem(rec);
}

TEST_F(FrameTest, SixtyFramesHoldFiftyStepsAndTheTimeScaleSlowsThem) {
  Entity& e = world->create("e");
  auto& p = e.add<Probe>();
  frames(60);
  // 60 frames of 1/60 s make 1 s, and 1 s / 0.02 s is 50 steps.
  EXPECT_EQ(p.steps, 50);
  EXPECT_EQ(p.updates, 60);
  EXPECT_NEAR(world->time().time(), 1.0, 1e-9);

  world->time().setTimeScale(0.5f);
  frames(60);
  // The second 60 frames add just 0.5 s of game time, so 25 steps: 50 + 25 = 75.
  EXPECT_EQ(p.steps, 75) << "half speed: half the steps per real second";
  EXPECT_NEAR(world->time().deltaTime(), 1.0f / 120, 1e-6);

  world->time().setTimeScale(0);
  frames(60);
  EXPECT_EQ(p.steps, 75) << "time scale 0 pauses physics";
  EXPECT_EQ(p.updates, 180) << "frames still run";
  EXPECT_EQ(world->time().frameCount(), 180u);
}

TEST_F(FrameTest, LongStallDoesNotBurstIntoManySteps) {
  auto& p = world->create("e").add<Probe>();
  world->runFrame(5.0);
  // Uncapped, 5 s would be 250 steps of 0.02 s; 17 steps cover 0.34 s at most.
  EXPECT_LE(p.steps, 17);
}

TEST_F(FrameTest, SpawnedInUpdateStartsBeforeItsFirstUpdate) {
  Entity& e = world->create("e");
  auto& p = e.add<Probe>();
  p.label = "first";
  frames(1);
  journal().clear();
  Entity& late = world->create("late");
  late.add<Probe>().label = "late";
  frames(1);
  auto& j = journal();
  auto start = std::find(j.begin(), j.end(), "late:start");
  auto update = std::find(j.begin(), j.end(), "late:update");
  // Both entries must exist before their order means anything, as a missing one would compare as
  // the end of the list.
  ASSERT_NE(start, j.end());
  ASSERT_NE(update, j.end());
  EXPECT_LT(start, update);
}

TEST_F(FrameTest, InactiveEntityStartsOnlyWhenActivatedAndGetsActivatedEachTime) {
  Entity& e = world->create("e");
  e.setActive(false);
  auto& p = e.add<Probe>();
  frames(3);
  EXPECT_TRUE(journal().empty());
  e.setActive(true);
  frames(1);
  e.setActive(false);
  e.setActive(true);
  // The step comes from the fourth frame: 4/60 s is 0.0667 s, which passes the third 0.02 s mark
  // at 0.06. The last entry needs no frame, because setActive(true) calls the hook at once, and
  // start is not repeated.
  std::vector<std::string> want = {"probe:activated", "probe:start", "probe:step", "probe:update", "probe:activated"};
  EXPECT_EQ(journal(), want);
  EXPECT_EQ(p.updates, 1);
}

TEST_F(FrameTest, DisabledComponentGetsNoUpdate) {
  auto& p = world->create("e").add<Probe>();
  frames(1);
  p.enabled = false;
  frames(5);
  EXPECT_EQ(p.updates, 1);
}

TEST_F(FrameTest, HooksAreFoundFromWhatAClassOverrides) {
  const ComponentType& holder = *TypeOf<Holder>::type;
  const ComponentType& probe = *TypeOf<Probe>::type;
  EXPECT_EQ(holder.hooks, 0u) << "a class with no hooks is never called per frame";
  // hooks is a bit mask, so one overridden hook is tested with & while a class without hooks
  // equals 0.
  EXPECT_TRUE(probe.hooks & hook::Update);
  EXPECT_TRUE(probe.hooks & hook::PhysicsStep);
  EXPECT_FALSE(probe.hooks & hook::Contact);
}

}  // namespace
}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::Scheduler, "FrameTestScheduler")
