/*
 * Checks how the stage camera moves with the hero, from the bare step formulas up to a running
 * stage. PlayerCamera's static step functions are tested alone on plain numbers; the other tests
 * start a PlayerStage, change the hero's switches and limits, and read the result from those
 * fields, the camera's position and the static Player::YOKOCHECK and Player::TATECHECK. A follow
 * step is signed as camera minus target, so a negative step moves the camera right or up.
 */
#include <gtest/gtest.h>

#include "game/frame/CallStage1Script.h"
#include "game/player/PlayerCamera.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

TEST(PlayerCameraStepTest, FollowMovesPartWayOutsideTheDeadBandAndStopsPastABound) {
  struct Case {
    const char* what;
    bool vertical;
    // The shift is added to the hero's coordinate: with hero 5 and shift 2 the horizontal dead
    // band runs from 8 to 9, so a camera at 8.5 rests.
    float c, hero, shift;
    // Horizontally the camera stops 3 units short of either bound, vertically only above the lower
    // one. With max 50 a camera at 47 stays, but at 46.9 it still takes its full step of -1.41 and
    // ends at 48.31.
    int low, max;
    float step;
  };
  const Case cases[] = {
      {"hero ahead: a tenth of the way to x + 1", false, 0, 5, 0, -1000, 1000, (0 - 5 - 1) / 10.0f},
      {"hero behind: a tenth of the way to x + 2", false, 10, 5, 0, -1000, 1000, (10 - 5 - 2) / 10.0f},
      {"inside the dead band", false, 6.5f, 5, 0, -1000, 1000, 0},
      {"offset shifts the band", false, 8.5f, 5, 2, -1000, 1000, 0},
      {"right bound: camera at 47 stays", false, 47, 60, 0, -1000, 50, 0},
      {"right bound tested before the move", false, 46.9f, 60, 0, -1000, 50, (46.9f - 60 - 1) / 10},
      {"left bound", false, -47, -60, 0, -50, 1000, 0},
      {"above: a quarter of the way to h", true, 0, 4, 0, -1000, 1000, (0 - 4) * 0.25f},
      {"below: a quarter of the way to h + 3", true, 0, -8, 0, -1000, 1000, (0 + 8 - 3) * 0.25f},
      {"vertical dead band", true, 0, -2, 0, -1000, 1000, 0},
      {"upper bound", true, 20, 30, 0, -1000, 20, 0},
      {"lower bound counts the 3 below", true, -7, -20, 0, -10, 1000, 0},
  };
  for (const Case& c : cases) {
    float d = c.vertical ? PlayerCamera::verticalStep(c.c, c.hero, c.shift, c.low, c.max)
                         : PlayerCamera::horizontalStep(c.c, c.hero, c.shift, c.low, c.max);
    EXPECT_NEAR(d, c.step, 1e-5) << c.what;
  }
}

class PlayerCameraTest : public PlayerStage {
 protected:
  Vec3 camera() { return world().findAny("Main Camera")->transform().position(); }
  // A stage on a difficulty, started through its first frame.
  void on(int difficulty, const json& fields, const std::string& name = "Stage") {
    stage(fields, {}, name);
    // Set after the stage is loaded but before its first frame, because the hero's start code
    // looks at the difficulty when it decides whether AUTO may stay on.
    CallStage1Script::level = difficulty;
    frames(1);
  }
};

TEST_F(PlayerCameraTest, FollowTrailsTheHeroAndPublishesTheStepReversed) {
  on(1, {{"TATE", true}});
  place({20, 0});
  step();
  const float x0 = camera().x;
  step();
  EXPECT_GT(camera().x, x0) << "moves right towards the hero";
  EXPECT_LT(Player::YOKOCHECK, 0) << "a move right is published negative";
  // Each step closes a tenth of the gap, so about 200 steps of 0.02 s leave nothing measurable,
  // and at hero + 1 the formula itself gives 0.
  seconds(4);
  EXPECT_NEAR(camera().x, pos().x + 1, 0.05f) << "settles at the near edge of the dead band";
  EXPECT_NEAR(camera().y, pos().y + 3, 0.05f) << "the hero sits in the lower part of the view";
  EXPECT_NEAR(Player::YOKOCHECK, 0, 1e-3);
  EXPECT_NEAR(Player::TATECHECK, 0, 1e-3);
}

TEST_F(PlayerCameraTest, AutoScrollWinsOverFollow) {
  // AUTOSPEED is applied once per physics step, so ten steps give 10 * 0.05 = 0.5 on each axis; a
  // follow step mixed in would change these distances.
  on(1, {{"AUTO", true}, {"TATEAUTO", true}, {"TATE", true}, {"AUTOSPEED", 0.05f}});
  Vec3 c0 = camera();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_NEAR(camera().x - c0.x, 0.5f, 1e-4);
  EXPECT_NEAR(camera().y - c0.y, 0.5f, 1e-4);
  // While auto scrolling the published value is a plain 1, neither the step nor its reverse.
  EXPECT_EQ(Player::YOKOCHECK, 1);
  EXPECT_EQ(Player::TATECHECK, 1);
}

TEST_F(PlayerCameraTest, AFrozenHeroLeavesTheCameraAndZeroesTheSteps) {
  on(1, {{"AUTO", true}});
  step();
  hero().DemoMove(0, false, false, true);
  Vec3 c0 = camera();
  step();
  EXPECT_EQ(camera().x, c0.x);
  EXPECT_EQ(Player::YOKOCHECK, 0);
  EXPECT_EQ(Player::TATECHECK, 0);
  EXPECT_EQ(layer(), "PlayerDamage") << "demo mode is untouchable";
}

// Start switches both auto axes off when difficulty is 0, the scene is not L1000 and debug is
// false. Each later row changes one of these conditions and keeps them on.
TEST_F(PlayerCameraTest, EasyStagesNeverStartAutoScrolling) {
  struct Case {
    int difficulty;
    const char* scene;
    bool debug;
    bool autoAfterStart;
  };
  const Case cases[] = {
      {0, "Stage", false, false}, {1, "Stage", false, true}, {0, "L1000", false, true}, {0, "Stage", true, true}};
  for (const Case& c : cases) {
    on(c.difficulty, {{"AUTO", true}, {"TATEAUTO", true}, {"debug", c.debug}}, c.scene);
    EXPECT_EQ(hero().AUTO, c.autoAfterStart) << c.difficulty << " " << c.scene << " " << c.debug;
    EXPECT_EQ(hero().TATEAUTO, c.autoAfterStart) << c.difficulty << " " << c.scene << " " << c.debug;
    host.reset();
  }
}

// Here debug works the other way round from the start rule: at difficulty 0 a later Auto() call is
// accepted without debug and refused with it.
TEST_F(PlayerCameraTest, AutoIsRefusedOnlyOnEasyStagesInDebug) {
  struct Case {
    int difficulty;
    const char* scene;
    bool debug;
    bool applied;
  };
  const Case cases[] = {
      {0, "Stage", false, true}, {0, "Stage", true, false}, {0, "L1000", true, true}, {2, "Stage", true, true}};
  for (const Case& c : cases) {
    on(c.difficulty, {{"debug", c.debug}, {"AUTO", false}}, c.scene);
    hero().Auto(true, true, 0.07f);
    EXPECT_EQ(hero().AUTO, c.applied) << c.difficulty << " " << c.scene << " " << c.debug;
    EXPECT_EQ(hero().TATEAUTO, c.applied) << c.difficulty << " " << c.scene << " " << c.debug;
    if (c.applied) {
      EXPECT_FLOAT_EQ(hero().AUTOSPEED, 0.07f);
    }
    host.reset();
  }
}

TEST_F(PlayerCameraTest, OperationsSteerAxesBoundsAndSpeed) {
  on(1, {});
  Player& p = hero();
  // The result of 0.05 implies a starting speed of 0.03. Switching off sets the speed to 0 and
  // ignores the 0.5 passed in, so the third call gives 0.04 and not 0.07.
  p.AUTOadd(true, 0.02f);
  EXPECT_TRUE(p.AUTO);
  EXPECT_FLOAT_EQ(p.AUTOSPEED, 0.05f) << "grows from the start value";
  p.AUTOadd(false, 0.5f);
  EXPECT_FALSE(p.AUTO);
  EXPECT_EQ(p.AUTOSPEED, 0);
  p.AUTOadd(true, 0.04f);
  EXPECT_FLOAT_EQ(p.AUTOSPEED, 0.04f) << "starts again from addspeed";

  p.Low(-5, -7);
  EXPECT_EQ(p.YOKOlow, -5);
  EXPECT_EQ(p.TATElow, -7);

  p.stop = true;
  // Scroll writes both axis switches, YOKO first and TATE second, and a call that turns both off
  // leaves the freeze in place.
  p.Scroll(false, false);
  EXPECT_TRUE(p.stop) << "no axis on: still frozen";
  EXPECT_FALSE(p.YOKO);
  p.Scroll(false, true);
  EXPECT_FALSE(p.stop);
  EXPECT_TRUE(p.TATE);
}

}  // namespace
}  // namespace zop::test
