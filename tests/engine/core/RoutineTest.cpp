/*
 * Checks how coroutine routines and calls scheduled by name follow game time and the life of their
 * entity. Waiter holds the routines under test and notes the frame count or a tick at its resumes,
 * so that a test can start one with Begin(), advance the world and compare exact frame numbers.
 * Routines end when their entity is destroyed or made inactive, whereas a scheduled call survives
 * inactivity and is lost on destruction. The expected numbers rest on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using RoutineTest = WorldFixture;

// The mode has to be set before Begin(), which picks one routine by it; a mode it doesn't know
// starts nothing.
class Waiter : public Component {
 public:
  std::vector<uint64_t> frames;  // frame counts at each resume
  std::string mode = "seconds";
  bool finished = false;
  int ticks = 0;
  // Held as a local of a routine, its destructor runs when the coroutine frame is destroyed, which
  // makes that moment visible from outside through the bool.
  struct Token { bool* alive; ~Token() { *alive = false; } };
  bool frameAlive = false;

  Routine waitSeconds() {
    frames.push_back(world().time().frameCount());
    co_await seconds(2);
    frames.push_back(world().time().frameCount());
    co_await seconds(0.5);
    frames.push_back(world().time().frameCount());
    finished = true;
  }
  // Has no end of its own, so the token is cleared only when the coroutine frame is destroyed from
  // outside. The tick comes before the wait, so starting the routine already counts one.
  Routine everyFrame() {
    frameAlive = true;
    Token t{&frameAlive};
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  Routine inner() {
    co_await seconds(1);
    frames.push_back(world().time().frameCount());
  }
  // Resumes in the same frame in which inner() ends, so two equal frame counts are expected before
  // the nextFrame wait adds one.
  Routine outer() {
    co_await inner();
    frames.push_back(world().time().frameCount());
    co_await nextFrame();
    frames.push_back(world().time().frameCount());
    finished = true;
  }
  Routine destroysSelf() {
    co_await nextFrame();
    world().destroy(entity());
    // Still runs: destroying the entity doesn't cut off the code up to the next wait, it just
    // keeps the routine from being resumed after it.
    ++ticks;
    co_await nextFrame();
    ++ticks;  // never reached
  }
  void Begin() {
    if (mode == "seconds") startRoutine(waitSeconds());
    else if (mode == "frames") startRoutine(everyFrame());
    else if (mode == "nested") startRoutine(outer());
    else if (mode == "self") startRoutine(destroysSelf());
  }
};

TEST_F(RoutineTest, SecondsAreGameTimeAndEndOnTheirFrame) {
  auto& w = world->create("w").add<Waiter>();
  frames(1);
  w.Begin();
  frames(200);
  ASSERT_TRUE(w.finished);
  // Begin() runs after one frame, so the counts are 1, 1 + 120 = 121 and 121 + 30 = 151.
  EXPECT_EQ(w.frames, (std::vector<uint64_t>{1, 121, 151})) << "2 s is 120 frames, 0.5 s is 30";
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
  auto& w = world->create("w").add<Waiter>();
  frames(1);
  world->time().setTimeScale(0.5f);
  w.Begin();
  frames(400);
  // At half speed 2 s of game time take 240 frames and 0.5 s take 60: 1, 241, 301.
  EXPECT_EQ(w.frames, (std::vector<uint64_t>{1, 241, 301}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  auto& w = world->create("w").add<Waiter>();
  w.mode = "frames";
  frames(1);
  w.Begin();
  EXPECT_EQ(w.ticks, 1) << "a routine runs at once up to its first wait";
  frames(10);
  EXPECT_EQ(w.ticks, 11);
}

TEST_F(RoutineTest, RoutineEndsWithItsEntityAndItsFrameIsFreed) {
  Entity& e = world->create("w");
  auto& w = e.add<Waiter>();
  w.mode = "frames";
  w.Begin();
  frames(3);
  EXPECT_EQ(world->routines().runningCount(), 1u);
  world->destroy(e);
  // The routine is gone as soon as destroy() returns; the entity count is checked after a further
  // frame.
  EXPECT_EQ(world->routines().runningCount(), 0u);
  frames(1);
  EXPECT_EQ(world->entityCount(), 0u);
}

TEST_F(RoutineTest, RoutineEndsWhenItsEntityBecomesInactive) {
  Entity& e = world->create("w");
  auto& w = e.add<Waiter>();
  w.mode = "frames";
  w.Begin();
  frames(2);
  e.setActive(false);
  frames(5);
  int seen = w.ticks;
  EXPECT_FALSE(w.frameAlive) << "the routine's frame was destroyed, its locals with it";
  e.setActive(true);
  frames(5);
  EXPECT_EQ(w.ticks, seen) << "it does not come back by itself";
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
  auto& w = world->create("w").add<Waiter>();
  w.mode = "nested";
  frames(1);
  w.Begin();
  frames(100);
  ASSERT_TRUE(w.finished);
  // The 1 s wait started at frame 1 ends at 61, the outer routine goes on in that frame, and its
  // nextFrame wait ends at 62.
  EXPECT_EQ(w.frames, (std::vector<uint64_t>{61, 61, 62}));
}

TEST_F(RoutineTest, RoutineThatDestroysItsEntityStopsSafely) {
  auto& w = world->create("w").add<Waiter>();
  w.mode = "self";
  w.Begin();
  frames(1);
  // Further frames would show a resume into the destroyed entity.
  frames(3);
  EXPECT_EQ(world->entityCount(), 0u);
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRendering) {
  struct Rec : Subsystem {
    void render(World&) override { journal().push_back("render"); }
    void endFrame(World&) override { journal().push_back("end"); }
  } rec;
  world->addSubsystem(rec);
  auto& w = world->create("w").add<Waiter>();
  // Captures nothing, since captures of a coroutine lambda live in the lambda object and not in
  // the coroutine frame; the component comes in as a parameter instead.
  auto r = [](Waiter& self) -> Routine {
    co_await endOfFrame();
    journal().push_back("eof");
    co_await endOfFrame();
    journal().push_back("eof2");
  };
  journal().clear();
  w.startRoutine(r(w));
  frames(2);
  // The resume falls between the render and endFrame phases. The second wait, begun inside that
  // slot, lasts until the next frame's slot.
  EXPECT_EQ(journal(), (std::vector<std::string>{"render", "eof", "end", "render", "eof2", "end"}));
  world->removeSubsystem(rec);
}

// ---------------------------------------------------------------- scheduled calls

using ScheduleTest = WorldFixture;

TEST_F(ScheduleTest, CallsByNameAfterTheDelay) {
  auto& p = world->create("p").add<Probe>();
  frames(1);
  journal().clear();
  p.schedule("Later", 1.0f);
  // 59 frames are 0.983 s, just short of the delay; the 60th reaches 1 s.
  frames(59);
  EXPECT_TRUE(journal().empty() || std::count(journal().begin(), journal().end(), "probe:Later") == 0);
  frames(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Later"), 1);
  EXPECT_FALSE(p.isScheduled("Later"));
}

TEST_F(ScheduleTest, EndsSilentlyWhenTheEntityIsDestroyedFirst) {
  Entity& e = world->create("p");
  auto& p = e.add<Probe>();
  p.schedule("Later", 0.5f);
  frames(10);
  world->destroy(e);
  // The call was due after 30 frames and the entity went after 10, so 60 more pass well beyond it.
  frames(60);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Later"), 0);
}

TEST_F(ScheduleTest, CancelAndRepeat) {
  auto& p = world->create("p").add<Probe>();
  p.schedule("Later", 0.1f);
  p.cancelScheduled("Later");
  p.scheduleRepeating("Ping", 0.5f, 0.5f);
  // 121 frames are about 2.017 s, one frame past the fourth call and far from a fifth at 2.5 s.
  frames(121);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Later"), 0);
  EXPECT_EQ(p.messages, 4) << "at 0.5, 1.0, 1.5 and 2.0 s";
  // Without a name it stops the repeating call too, so a further second adds no message.
  p.cancelScheduled();
  frames(60);
  EXPECT_EQ(p.messages, 4);
}

TEST_F(ScheduleTest, UnknownMethodIsLoggedNotScheduled) {
  auto& p = world->create("p").add<Probe>();
  p.schedule("NoSuchMethod", 0.1f);
  EXPECT_TRUE(logged("NoSuchMethod"));
  EXPECT_FALSE(p.isScheduled("NoSuchMethod"));
}

TEST_F(ScheduleTest, StillFiresOnAnInactiveEntity) {
  Entity& e = world->create("p");
  auto& p = e.add<Probe>();
  p.schedule("Later", 0.1f);
  e.setActive(false);
  // 0.1 s is 6 frames, so 10 are enough. A routine would have ended at setActive(false).
  frames(10);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Later"), 1);
}

}  // namespace
}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::Waiter, "Waiter")
