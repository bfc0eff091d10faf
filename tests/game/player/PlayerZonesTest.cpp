/*
 * Checks how zones change the hero's body: water sets drag, mass and gravity, and anti-gravity
 * turns the hero over. A test builds its stage through `ready` with hero fields and zone boxes,
 * moves the hero with `place`, and runs `step` so that the physics notices the new overlap before
 * anything is read. The zone counters are checked beside the flags, because a zone's effect must
 * last until the last overlapping zone is left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

class PlayerZonesTest : public PlayerStage {
 protected:
  // Centred at y 2 and 8 high, the zone spans y -2 to 6, so a hero standing at y 0 is inside
  // whenever its x lies between x0 and x1.
  static json water(const std::string& name, float x0, float x1) {
    return box(name, "water", "Water", {(x0 + x1) / 2, 2}, {x1 - x0, 8}, true);
  }
  static json antiGravity(const std::string& name, float x0, float x1) {
    return box(name, "antiGravity", "Water", {(x0 + x1) / 2, 2}, {x1 - x0, 8}, true);
  }
};

TEST_F(PlayerZonesTest, OverlappingWaterZonesActAsOne) {
  // The hero starts near x 0, which both boxes cover. Mass 2 and Gravity 3 differ from the water
  // values of 1, so the later checks can tell restored land values from leftover water values.
  ready({{"mass", 2}, {"Gravity", 3}, {"YOKO", false}}, {water("A", -6, 1), water("B", -1, 6)});
  EXPECT_EQ(hero().触れている水の数, 2);
  EXPECT_TRUE(hero().WATER);
  EXPECT_TRUE(anim().GetBool("water"));
  EXPECT_EQ(body().linearDrag(), 1.5f);
  EXPECT_EQ(body().mass(), 1);
  EXPECT_EQ(body().gravityScale(), 1);

  // x 4 is past A's edge at 1 but inside B, which ends at 6: one exit must lower the count without
  // ending the water state.
  place({4, 0});
  step();
  EXPECT_EQ(hero().触れている水の数, 1);
  EXPECT_TRUE(hero().WATER) << "still in the second zone";

  place({10, 0});
  step();
  EXPECT_EQ(hero().触れている水の数, 0);
  EXPECT_FALSE(hero().WATER);
  EXPECT_FALSE(anim().GetBool("water"));
  EXPECT_EQ(body().linearDrag(), 0);
  EXPECT_EQ(body().mass(), 2) << "the stage's land values come back";
  EXPECT_EQ(body().gravityScale(), 3);
}

TEST_F(PlayerZonesTest, WaterSplashesOnTheWayInAndOutAndBubblesEveryHundredFrames) {
  std::filesystem::create_directories(temp.path() / "assets" / "templates");
  for (const char* t : {"Bubble", "Splash"})
    std::ofstream(temp.path() / "assets" / "templates" / (std::string(t) + ".json")) << R"({"name": ")" << t << R"("})";
  // The pool starts at x 4, so the hero begins dry and the move to x 6 is a real entry that can
  // splash.
  ready({{"YOKO", false}, {"awa", "Bubble"}, {"WaterEffect", "Splash"}}, {water("Pool", 4, 8)});
  place({6, 0});
  step();
  ASSERT_TRUE(hero().WATER);
  auto count = [&](const char* name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  };
  EXPECT_EQ(count("Splash"), 1);
  // Zeroing the counter makes the frame count exact: 99 frames give no bubble, the 100th gives one
  // and sets `w` back to 0.
  hero().w = 0;
  frames(99);
  EXPECT_EQ(count("Bubble"), 0);
  frames(1);
  ASSERT_EQ(count("Bubble"), 1);
  EXPECT_NEAR(world().find("Bubble")->transform().position().y, pos().y + 1.2f, 0.05f);
  EXPECT_EQ(hero().w, 0);
  place({12, 0});
  step();
  EXPECT_EQ(count("Splash"), 2);
}

TEST_F(PlayerZonesTest, StageStartingUnderWaterTakesItsOwnBodyValues) {
  // No zone is placed, so the values come from the hero's own WATER field. They differ from the
  // 1.5, 1 and 1 that a zone sets.
  ready({{"WATER", true}});
  EXPECT_EQ(body().linearDrag(), 0.4f);
  EXPECT_EQ(body().mass(), 4);
  EXPECT_EQ(body().gravityScale(), 0.5f);
}

TEST_F(PlayerZonesTest, LeavingWaterFastLeapsOutOfTheSurface) {
  struct Case {
    float rising;
    bool leaps;
  };
  // The two speeds bracket the threshold: rising at 5 leaps, rising at 3 does not.
  for (const Case c : {Case{5, true}, Case{3, false}}) {
    ready({{"YOKO", false}}, {water("Pool", -3, 3)});
    ASSERT_TRUE(hero().WATER);
    place({0, 9});  // above the pool
    body().setVelocity({0, c.rising});
    // The first step registers the exit and the second shows the leap: 14 less one 0.02 s step of
    // gravity at scale 2.5, about 13.51. Without a leap, gravity just slows the rise.
    step();
    ASSERT_FALSE(hero().WATER);
    step();
    if (c.leaps) EXPECT_NEAR(body().velocity().y, 14 - 9.81f * 2.5f * 0.02f, 0.05f) << c.rising;
    else EXPECT_LT(body().velocity().y, c.rising) << c.rising;
    host.reset();
  }
}

TEST_F(PlayerZonesTest, FirstStrokeComesAFifthOfASecondAfterEntry) {
  ready({{"YOKO", false}}, {water("Pool", 4, 8)});
  place({6, 0});
  step();
  ASSERT_TRUE(hero().WATER);
  const double entered = world().time().time();
  EXPECT_NEAR(hero().jumpwaittime, -0.1f, 1.01f / 60);
  // A press every other frame: a button has to be up for a frame to be pressed again.
  for (int i = 0; i < 30; ++i) {
    tap("Jump");
    // A `jumpwaittime` back at 0 right after a tap is the sign that the press was taken as a
    // stroke; earlier presses leave it running.
    if (hero().jumpwaittime == 0) break;
    frames(1);
  }
  EXPECT_NEAR(world().time().time() - entered, 0.2, 2.5 / 60) << "a stroke needs the cooldown from -0.1";
  step();
  // A force of 350 over a 0.02 s step at mass 1 adds 350 * 0.02 = 7.
  EXPECT_NEAR(body().velocity().y, 7, 0.5f) << "swimPower 350 at mass 1, less the drag";
}

TEST_F(PlayerZonesTest, AStrokeNeedsNoGroundUnderWater) {
  ready({{"YOKO", false}}, {water("Pool", -3, 3)});
  place({0, 4});
  seconds(0.3);
  ASSERT_FALSE(hero().isGrounded);
  tap("Jump");
  step();
  EXPECT_GT(body().velocity().y, 5);
}

TEST_F(PlayerZonesTest, AntiGravityTurnsTheHeroUpsideDown) {
  // A ceiling 3 above the ground inside the zone; the hero falls up onto it.
  json ceiling = box("Ceiling", "Untagged", "Ground", {0, 3.5f}, {400, 1}, false);
  // The ceiling is centred at 3.5 and 1 high, so its underside, where the hero comes to rest, is
  // at y 3.
  ready({{"Gravity", 3}, {"YOKO", false}}, {antiGravity("Up", -3, 3), ceiling});
  EXPECT_TRUE(hero().反重力);
  EXPECT_EQ(hero().触れている反重力の数, 1);
  EXPECT_EQ(hero().jumpPower, -700);
  EXPECT_EQ(body().gravityScale(), -2.5f);
  EXPECT_EQ(heroEntity().transform().localScale().y, -1);
  EXPECT_NEAR(pos().y, 3, 0.05f) << "moved up by 2 and then fell up to the ceiling";
  EXPECT_TRUE(hero().isGrounded) << "the ground check finds the ceiling within 1 above";

  tap("Jump");
  step();
  EXPECT_NEAR(body().velocity().y, -14 + 9.81f * 2.5f * 0.02f, 0.05f) << "the jump points down";

  host.reset();
  // Up2 begins at x 2, so the hero at x 0 touches just one zone. Moving to x 10 passes beyond
  // both.
  ready({{"Gravity", 3}, {"YOKO", false}}, {antiGravity("Up", -3, 3), antiGravity("Up2", 2, 8)});
  EXPECT_EQ(hero().触れている反重力の数, 1);
  Vec3 before = pos();
  place({10, before.y});
  step();
  EXPECT_FALSE(hero().反重力);
  EXPECT_EQ(hero().jumpPower, 700);
  EXPECT_EQ(body().gravityScale(), 2.5f) << "the fixed land value, not Gravity";
  EXPECT_EQ(heroEntity().transform().localScale().y, 1);
}

TEST_F(PlayerZonesTest, LeavingOneOfTwoAntiGravityZonesKeepsItOn) {
  ready({{"YOKO", false}}, {antiGravity("A", -3, 3), antiGravity("B", -1, 8)});
  EXPECT_EQ(hero().触れている反重力の数, 2);
  float y = pos().y;
  // x 5 is outside A and inside B, so the hero must stay upside down; x 12 leaves B too, and only
  // then does the 2 unit shift back happen.
  place({5, y});
  step();
  EXPECT_TRUE(hero().反重力);
  EXPECT_EQ(hero().触れている反重力の数, 1);
  place({12, y});
  step();
  EXPECT_FALSE(hero().反重力);
  EXPECT_NEAR(pos().y, y - 2, 0.25f) << "moved back down by 2 (and fell for a step)";
}

}  // namespace
}  // namespace zop::test
