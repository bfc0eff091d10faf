/*
 * Runs the play-time clock through scene loads and checks when it counts, stands still, is zeroed
 * or is restored. The timer is created once in LOADING and outlives the loads, so a test boots
 * there before it goes anywhere else; after that the scene's name decides how the clock behaves.
 * The running seconds live in the component, while the minutes and the whole seconds for display
 * are class-wide. A copy in the prefs, written only now and then, is what a continued run starts
 * from.
 */
#include <gtest/gtest.h>

#include "game/run/TimerScript.h"
#include "tests/game/run/RunFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// The timer is made in the first scene from its template and lives for the whole run.
class TimerTest : public RunFixture {
 protected:
  TimerTest() {
    scene("LOADING", R"([{"template":"Timer"}])");
    rooms({"L13", "L14", "Level1", "Level3", "L52", "EndlessC", "ControllerSettings", "Continue", "ContinueAds"});
  }
  // Hides the fixture's boot(coins, difficulty): the timer needs LOADING as its first scene, and
  // no coins or difficulty are stored.
  void boot() {
    start("LOADING");
    frames(1);
  }
  TimerScript& timer() { return component<TimerScript>("Timer"); }
};

TEST_F(TimerTest, RunsInStagesAndSurvivesSceneLoads) {
  boot();
  go("L13");
  seconds(1.5);
  go("L14");
  seconds(1.5);
  EXPECT_EQ(count("Timer"), 1);
  EXPECT_NEAR(timer().second, 3.0, 0.05);
  EXPECT_EQ(timer().Scene, "L14");
  EXPECT_EQ(TimerScript::outputsecond, 3);
  EXPECT_EQ(TimerScript::minute, 0);
  EXPECT_EQ(playMinutes(prefs()), 0);
  // The tolerance is wider than for the live value because the prefs are written only near whole
  // seconds and may lag behind it.
  EXPECT_NEAR(playSeconds(prefs()), 3.0, 0.11);
}

TEST_F(TimerTest, StandsStillInMenusIntrosAndWhilePaused) {
  boot();
  go("L13");
  seconds(1);
  for (const char* name : {"Title", "Level3", "L52", "EndlessC", "ControllerSettings"}) {
    go(name);
    // Read after the scene has been entered, so time counted on the way in does not matter.
    float before = timer().second;
    seconds(0.5);
    EXPECT_FLOAT_EQ(timer().second, before) << name;
  }
  go("L13");
  float before = timer().second;
  world().time().setTimeScale(0);
  seconds(0.5);
  EXPECT_FLOAT_EQ(timer().second, before) << "paused";
  world().time().setTimeScale(0.5f);
  seconds(1);
  EXPECT_NEAR(timer().second, before + 0.5f, 0.05) << "game time, not real time";
}

TEST_F(TimerTest, NewRunAndCourseResetZeroItAndAContinueRestoresTheStoredTime) {
  boot();
  go("L13");
  seconds(2);
  go("Level1");
  // Compared exactly: the clock is zeroed and the frames spent in Level1 add nothing to it.
  EXPECT_EQ(timer().second, 0);
  EXPECT_EQ(TimerScript::minute, 0);
  EXPECT_EQ(TimerScript::outputsecond, 0);

  for (const char* name : {"Continue", "ContinueAds"}) {
    // Stored before the load, since entering the continue scene is what reads them back.
    setPlayMinutes(prefs(), 4);
    setPlaySeconds(prefs(), 12.5f);
    go(name);
    EXPECT_EQ(TimerScript::minute, 4) << name;
    EXPECT_FLOAT_EQ(timer().second, 12.5f) << name;
  }
  go("L13");
  seconds(1);
  EXPECT_NEAR(timer().second, 13.5, 0.05) << "the continued run counts on";
  EXPECT_EQ(TimerScript::minute, 4);

  world().call(timer(), "TimerReset");
  EXPECT_EQ(timer().second, 0);
  EXPECT_EQ(TimerScript::minute, 0);
}

// A run continued on the train ride (where the timer stands still) used to show 0:00 there.
TEST_F(TimerTest, AContinuedRunShowsItsTimeWhereTheTimerStandsStill) {
  boot();
  setPlayMinutes(prefs(), 4);
  setPlaySeconds(prefs(), 12.5f);
  go("Continue");
  go("L52");
  seconds(1);
  EXPECT_FLOAT_EQ(timer().second, 12.5f) << "it still stands still";
  EXPECT_EQ(TimerScript::minute, 4);
  // 12.5 is cut to 12, and it must be written even though no time is being added here.
  EXPECT_EQ(TimerScript::outputsecond, 12) << "the run's time shows, not zero";
}

TEST_F(TimerTest, MinutesRollOverAndTheTimeIsStoredNearWholeSeconds) {
  struct Case {
    float from;
    double frame;
    int minute;
    float second;
    bool stored;
  };
  // The first case carries the rest over: 59.95 + 0.1 = 60.05 becomes 1 minute and 0.05 s. The
  // others mark out the storing window: 3.05 and 7.0167 are stored, while 3.1167 and 4.8667 are
  // too far from a whole second.
  const Case cases[] = {
      {59.95f, 0.1, 1, 0.05f, true}, {2.95f, 0.1, 0, 3.05f, true}, {7.0f, 1.0 / 60, 0, 7.0167f, true},
      {0.3f, 1.0 / 60, 0, 0.3167f, false}, {4.85f, 1.0 / 60, 0, 4.8667f, false},
      {3.1f, 1.0 / 60, 0, 3.1167f, false},
  };
  boot();
  go("L13");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " s plus a frame of " << c.frame << " s");
    TimerScript::minute = 0;
    timer().second = c.from;
    // No case expects -1 minutes, so finding the expected minute afterwards means that this very
    // frame wrote the prefs.
    setPlayMinutes(prefs(), -1);
    host->frame(c.frame);
    EXPECT_EQ(TimerScript::minute, c.minute);
    EXPECT_NEAR(timer().second, c.second, 1e-3);
    EXPECT_EQ(playMinutes(prefs()) == c.minute, c.stored);
    if (c.stored) {
      EXPECT_NEAR(playSeconds(prefs()), c.second, 1e-3);
      EXPECT_EQ(TimerScript::outputsecond, static_cast<int>(c.second));
    }
  }
}

}  // namespace
}  // namespace zop::test
