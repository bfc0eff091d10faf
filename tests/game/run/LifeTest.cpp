/*
 * Checks the health bar and what follows when it runs out. Health is the width of the bar's rect,
 * 500 when full, and the static `savelife` carries the damage taken from one act to the next. An
 * empty bar is noticed in a later frame, not inside `LifeDown`, so tests run a frame before
 * reading the result. A miss either pays 30 coins and reloads about 3 s later, or, with fewer
 * coins, leads to the game over scene.
 */
#include <gtest/gtest.h>

#include "game/frame/OS.h"
#include "tests/game/run/RunFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

class LifeTest : public RunFixture {};

TEST_F(LifeTest, DamageScalesWithDifficultyAndDebugBuildsTakeNone) {
  struct Case {
    int difficulty, ap;
    bool debug;
    float width;
    int savelife;
  };
  // Damage is multiplied by 0.5, 1, 2 and 6 for difficulties 0 to 3, and by 0 for 4. Fractions are
  // dropped: 15 on difficulty 0 is 7.5, counted as 7, leaving 493. A bar of 500 less 6000 reads
  // -5500.
  const Case cases[] = {
      {0, 1000, false, 0, 500},     {1, 1000, false, -500, 1000}, {2, 1000, false, -1500, 2000},
      {3, 1000, false, -5500, 6000}, {0, 15, false, 493, 7},      {1, 37, false, 463, 37},
      {4, 100, false, 500, 0},       {3, 100, true, 500, 0},
  };
  stage("L13");
  boot(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", ap " << c.ap << ", debug " << c.debug);
    CallStage1Script::level = c.difficulty;
    // These statics outlive a scene load, so without a reset the damage from one case would shrink
    // the next bar.
    LifeScript::savelife = 0;
    OS::deb = c.debug;
    go("L13");
    bar().LifeDown(c.ap);
    EXPECT_EQ(barSize().x, c.width) << "the bar is not clamped at zero";
    EXPECT_EQ(LifeScript::savelife, c.savelife);
  }
}

TEST_F(LifeTest, ActsStartWithTheCarriedDamageExceptOnEasyAndInTheFirstAct) {
  struct Case {
    const char* scene;
    int difficulty, carried;
    Vec2 size;
    int savelife;
  };
  // The height tells whether the start wrote the size: 89 is the written one, 60 the scene's own.
  // With 200 carried the width is 500 - 200 = 300.
  const Case cases[] = {
      {"L13", 1, 200, {300, 89}, 200},
      {"L13", 3, 0, {500, 89}, 0},
      {"L13", 0, 200, {500, 60}, 200},  // EASY keeps the scene's own full bar
      {"L11", 1, 200, {500, 89}, 0},    // every run starts here
  };
  stage("L13");
  stage("L11");
  boot(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << ", difficulty " << c.difficulty << ", carried " << c.carried);
    CallStage1Script::level = c.difficulty;
    LifeScript::savelife = c.carried;
    go(c.scene);
    EXPECT_EQ(barSize(), c.size);
    EXPECT_EQ(LifeScript::savelife, c.savelife);
  }
}

TEST_F(LifeTest, HealingRaisesTheBarAndCapsItAtFull) {
  stage("L13");
  boot(60);
  go("L13");
  bar().LifeDown(100);
  bar().LifeUp(40);
  EXPECT_EQ(barSize(), (Vec2{440, 89}));
  EXPECT_EQ(LifeScript::savelife, 60);
  bar().LifeUp(60);
  EXPECT_EQ(barSize(), (Vec2{500, 89})) << "exactly full is not above full";
  EXPECT_EQ(LifeScript::savelife, 0);
  bar().LifeDown(10);
  bar().LifeUp(1000);
  // Height 87 is the mark of the cap: 490 + 1000 goes above 500 and is set back, while landing
  // exactly on 500 earlier kept the height of 89.
  EXPECT_EQ(barSize(), (Vec2{500, 87}));
  EXPECT_EQ(LifeScript::savelife, 0);
}

TEST_F(LifeTest, MissPaysThirtyCoinsAndRetriesTheScene) {
  stage("L13");
  boot(30, 0);
  setMiss(prefs(), 2);
  go("L13");
  // The retry loads a scene of the same name, so the old bar's reference going empty is what
  // proves that a reload took place.
  EntityRef firstBar = world().find("Hp")->ref();
  // Difficulty 0 halves 1000 to 500, which brings the width to exactly 0.
  bar().LifeDown(1000);  // exactly empty on EASY is already a miss
  frames(1);
  EXPECT_TRUE(LifeScript::miss);
  EXPECT_FALSE(LifeScript::gameOver);
  EXPECT_EQ(CoinScript::coin, 0);
  EXPECT_EQ(coin(prefs()), 0);
  EXPECT_EQ(miss(prefs()), 3);
  EXPECT_EQ(oneShots("coin"), 1);
  EXPECT_EQ(world().find("Zop"), nullptr);
  Entity* boom = world().find("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->transform().position(), (Vec3{3, 3, 0})) << "one unit above the hero";
  EXPECT_FLOAT_EQ(boom->transform().rotation(), 15);
  EXPECT_EQ(LifeScript::savelife, 0) << "the retry starts full";

  // The panel appears between about 0.6 and 0.8 s after the miss. Frames in between must not
  // charge the empty bar again.
  seconds(0.6);
  EXPECT_EQ(count("RetryPanel"), 0);
  seconds(0.2);
  EXPECT_EQ(count("RetryPanel"), 1);
  EXPECT_EQ(CoinScript::coin, 0) << "one miss is charged once";
  EXPECT_EQ(miss(prefs()), 3);
  EXPECT_EQ(count("Boom"), 1);

  seconds(2.1);
  EXPECT_TRUE(firstBar.get()) << "the retry loads 3 s after the miss";
  seconds(0.2);
  EXPECT_EQ(active(), "L13");
  EXPECT_FALSE(firstBar.get());
  EXPECT_FALSE(LifeScript::miss);
  EXPECT_EQ(barSize().x, 500);
  // The new bar reads the stored count when it starts: the 2 set above plus this miss.
  EXPECT_EQ(bar().ミスした回数, 3);

  // Nothing left to pay with: the next miss ends the run.
  bar().LifeDown(1000);
  frames(1);
  EXPECT_TRUE(LifeScript::gameOver);
  EXPECT_EQ(miss(prefs()), 4);
}

TEST_F(LifeTest, RetryCanResumeFromTheSceneTheStageNames) {
  // The extra fields are pasted into the bar's component: a flag that turns the detour on and the
  // name of the scene to load instead.
  stage("L13", R"(,"Restartミスした時にほかのシーンから再開する":true,"SceneNameほかのシーンから再開する場合の":"Elsewhere")");
  boot(45);
  go("L13");
  bar().LifeDown(600);
  seconds(3.2);
  EXPECT_EQ(active(), "Elsewhere");
  // 45 less the price of 30: resuming elsewhere costs the same as a plain retry.
  EXPECT_EQ(coin(prefs()), 15);
}

TEST_F(LifeTest, MissWithTooFewCoinsIsGameOver) {
  stage("L13");
  // One coin short of the price. Damage of 300 doubles to 600 on difficulty 2, enough to empty the
  // bar.
  boot(29, 2);
  go("L13");
  bar().LifeDown(300);
  frames(1);
  EXPECT_TRUE(LifeScript::miss);
  EXPECT_TRUE(LifeScript::gameOver);
  EXPECT_EQ(CoinScript::coin, 0) << "every coin is lost";
  EXPECT_EQ(coin(prefs()), 0);
  EXPECT_EQ(miss(prefs()), 1) << "a game over still counts as a miss";
  EXPECT_EQ(world().find("Zop"), nullptr);
  EXPECT_EQ(count("Boom"), 1);
  EXPECT_EQ(LifeScript::savelife, 0);

  // The bar is emptied again while the game over is pending. It must not add a second explosion or
  // raise the miss count.
  bar().LifeDown(300);
  seconds(2.8);
  EXPECT_EQ(active(), "L13");
  EXPECT_EQ(count("Boom"), 1) << "a second empty bar in the scene is ignored";
  EXPECT_EQ(count("RetryPanel"), 0);
  seconds(0.3);
  EXPECT_EQ(active(), "gameover");
  EXPECT_EQ(miss(prefs()), 1);
}

TEST_F(LifeTest, ABarWithoutARectIsNeverEmpty) {
  // The entity is given no rect, so there is no width to fall to zero: even 1000 damage causes no
  // miss and costs no coins.
  scene("L13", R"([{"name":"Hp","components":[{"type":"LifeScript"}]}])");
  boot(60);
  go("L13");
  bar().LifeDown(1000);
  frames(5);
  EXPECT_FALSE(LifeScript::miss);
  EXPECT_EQ(coin(prefs()), 60);
}

}  // namespace
}  // namespace zop::test
