// Shots against walkers and flyers: each costs one life, a hit that does not kill leaves a
// spark, the last one kills with a burst and pays; walkers wait until the main camera has seen
// them, flyers do not; while a break flag is up no walker dies of a shot.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyStage.h"

namespace zop::test {
namespace {

// Moves trigger shots onto walkers and flyers and follows life, sparks, bursts and score from hit
// to hit. shoot() places the shots, runs two frames, parks them far off and runs two more, so the
// next call counts as a new hit. The static break flags and the walker's _isRendered decide what a
// hit may do, and the last tests change them one at a time. Walker fields are read through
// walkerOf(), while flyers are judged by whether they are still there.
class EnemyShotTest : public EnemyStage {};

TEST_F(EnemyShotTest, EachShotCostsOneLifeAndOnlyTheLastKills) {
  struct Case {
    const char* templ;
    int life;
    bool upscore;
  };
  const Case cases[] = {{"EnemyTestWalker", 1, false}, {"EnemyTestWalker", 3, true},
                        {"EnemyTestFlyer", 1, true},   {"EnemyTestFlyer", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " with life " << c.life << (c.upscore ? " and pop-up" : ""));
    host.reset();
    // Override keys begin with the script's name, which must fit the template: Enemy2Script for
    // the flyer, Enemy1Script for the walker.
    const std::string script = std::string(c.templ) == "EnemyTestFlyer" ? "Enemy2Script" : "Enemy1Script";
    stage({enemy("Foe", c.templ, {4, 2}, {{script + ".life", c.life}, {script + ".upscore", c.upscore}})}, 0);
    const int before = ScoreScript::score;
    for (int left = c.life; left > 1; --left) {
      shoot("Foe");
      ASSERT_NE(alive("Foe"), nullptr) << "a shot with " << left << " lives left does not kill";
      // Sparks add up over the shots: with life 3 the count is 1 at left 3 and 2 at left 2, and
      // the third shot kills.
      EXPECT_EQ(count("EnemyTestHit"), c.life - left + 1);
      EXPECT_EQ(count("EnemyTestBurst"), 0);
    }
    EXPECT_EQ(ScoreScript::score, before) << "hits that do not kill pay nothing";
    shoot("Foe");
    EXPECT_EQ(alive("Foe"), nullptr);
    EXPECT_EQ(count("EnemyTestBurst"), 1);
    EXPECT_EQ(count("EnemyTestHit"), c.life - 1) << "the killing shot leaves no spark";
    EXPECT_EQ(ScoreScript::score - before, 200);
    EXPECT_EQ(count("EnemyTestPopup") > 0, c.upscore);
  }
}

TEST_F(EnemyShotTest, TwoShotsInOneStepKillOnceAndPayOnce) {
  for (const char* templ : {"EnemyTestWalker", "EnemyTestFlyer"}) {
    SCOPED_TRACE(templ);
    host.reset();
    stage({enemy("Foe", templ, {4, 2})}, 0);
    const int before = ScoreScript::score;
    // Both shots arrive in the same step while the enemy has one life, so the second meets an
    // enemy that is already beaten and must add neither a burst nor points.
    shoot("Foe", {"ShotA", "ShotB"});
    EXPECT_EQ(alive("Foe"), nullptr);
    EXPECT_EQ(count("EnemyTestBurst"), 1);
    EXPECT_EQ(ScoreScript::score - before, 200);
  }
}

TEST_F(EnemyShotTest, UnseenWalkerIgnoresShotsWhileUnseenFlyerDiesOfThem) {
  // Both stand far outside the main camera's x -13 to 13, and 4 units apart so that a shot at one
  // does not touch the other.
  stage({walker("Walker", {60, 2}), flyer("Flyer", {64, 4})});
  const Vec3 walkerAt = world().findAny("Walker")->transform().position();
  const Vec3 flyerAt = world().findAny("Flyer")->transform().position();
  seconds(0.5);
  EXPECT_FALSE(walkerOf("Walker")._isRendered);
  EXPECT_NEAR(world().findAny("Walker")->transform().position().x, walkerAt.x, 1e-3f) << "idle until seen";
  EXPECT_NEAR(world().findAny("Flyer")->transform().position().x, flyerAt.x, 1e-3f);
  EXPECT_NEAR(world().findAny("Flyer")->transform().position().y, flyerAt.y, 1e-3f);
  shoot("Walker");
  ASSERT_NE(alive("Walker"), nullptr);
  EXPECT_EQ(walkerOf("Walker").life, 1);
  EXPECT_EQ(count("EnemyTestHit"), 0);
  shoot("Flyer");
  EXPECT_EQ(alive("Flyer"), nullptr);
}

TEST_F(EnemyShotTest, OnlyTheMainCameraWakesAWalker) {
  // This camera looks straight at the walker but lacks the MainCamera tag.
  stage({{{"name", "Side Camera"}, {"position", {60, 3, -10}}, {"components", {{{"type", "Camera"}}}}},
         walker("Walker", {60, 2})});
  seconds(0.3);
  EXPECT_FALSE(walkerOf("Walker")._isRendered);
  world().findAny("Walker")->transform().setPosition(Vec3{4, 2, 0});
  frames(2);
  EXPECT_TRUE(walkerOf("Walker")._isRendered);
  world().findAny("Walker")->transform().setPosition(Vec3{60, 2, 0});
  frames(2);
  EXPECT_TRUE(walkerOf("Walker")._isRendered) << "once seen, always awake";
}

TEST_F(EnemyShotTest, NoWalkerDiesOfAShotWhileABreakIsUp) {
  for (bool* flag : {&Enemy1Script::BOSSbreak, &Enemy1Script::SEMIBOSSbreak}) {
    SCOPED_TRACE(flag == &Enemy1Script::BOSSbreak ? "boss break" : "semi-boss break");
    host.reset();
    // The flag is raised after stage() because a starting walker lowers both. For the same reason
    // the second round begins without the flag of the first.
    stage({walker("Walker", {4, 2}), walker("Boss", {-4, 2}, {{"Enemy1Script.BOSS", true}})}, 0);
    *flag = true;
    for (const char* name : {"Walker", "Boss"}) {
      shoot(name);
      ASSERT_NE(alive(name), nullptr) << name;
      EXPECT_EQ(walkerOf(name).life, 0) << name;
      shoot(name);
      EXPECT_EQ(walkerOf(name).life, -1) << name << ": life goes on below zero";
    }
    // Two enemies took two shots each. With a break up even the shot that brings life to 0 counts
    // as a plain hit and leaves a spark.
    EXPECT_EQ(count("EnemyTestHit"), 4);
    EXPECT_EQ(count("EnemyTestBurst"), 0);
    EXPECT_EQ(ScoreScript::score, 0);
  }
}

}  // namespace
}  // namespace zop::test
