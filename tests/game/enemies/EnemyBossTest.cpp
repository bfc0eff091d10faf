// Bosses and semi-bosses: what each kind of kill pays, how long the break flags stay up, and
// the boss health bar that a boss walker drives.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyStage.h"

namespace zop::test {
namespace {

// Kills boss, semi-boss and plain enemies on the flat test stage and compares what follows with
// fixed numbers. A test stages its enemies, moves a shot or a train onto them, then reads the
// static score, the static break flags of Enemy1Script and the sizes of the bar's rectangles.
// Tests that set up several stages drop the host before the next one. Where the 0.05 s break
// matters, the shot is placed by hand and time goes frame by frame, because shoot() runs four
// frames in one go.
class EnemyBossTest : public EnemyStage {
 protected:
  /// Shoots `name` until it is gone or `shots` have landed.
  void shootDown(const std::string& name, int shots) {
    for (int i = 0; i < shots && alive(name); ++i) shoot(name);
  }
};

TEST_F(EnemyBossTest, EveryKindOfShotKillPaysItsOwnPoints) {
  struct Case {
    const char* what;
    const char* templ;
    json fields;
    int points;
  };
  // A semi-boss is paid once when its break starts and again when it ends: 300 gives 600, and the
  // template's own 200 gives 400. Endless cancels the pay of the other walkers here but not of a
  // semi-boss.
  const Case cases[] = {
      {"walker", "EnemyTestWalker", json::object(), 200},
      {"endless walker", "EnemyTestWalker", {{"Enemy1Script.Endless", true}}, 0},
      {"boss walker", "EnemyTestWalker", {{"Enemy1Script.BOSS", true}, {"Enemy1Script.scorePoint", 1000}}, 1000},
      {"endless boss walker", "EnemyTestWalker", {{"Enemy1Script.BOSS", true}, {"Enemy1Script.Endless", true}}, 0},
      {"semi-boss pays twice", "EnemyTestWalker",
       {{"Enemy1Script.SEMIBOSS", true}, {"Enemy1Script.scorePoint", 300}}, 600},
      {"endless semi-boss still pays twice", "EnemyTestWalker",
       {{"Enemy1Script.SEMIBOSS", true}, {"Enemy1Script.Endless", true}}, 400},
      {"flyer", "EnemyTestFlyer", {{"Enemy2Script.scorePoint", 150}}, 150},
      {"boss flyer pays 5000 single points", "EnemyTestFlyer", {{"Enemy2Script.BOSS", true}}, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    stage({enemy("Foe", c.templ, {4, 2}, c.fields)}, 0);
    const int before = ScoreScript::score;
    shoot("Foe");
    // The second payment of a semi-boss comes when its 0.05 s break ends, so the score is read
    // only after this wait.
    seconds(0.2);
    EXPECT_EQ(alive("Foe"), nullptr);
    EXPECT_EQ(ScoreScript::score - before, c.points);
  }
}

TEST_F(EnemyBossTest, BossFlagStaysUpUntilTheNextWalkerStarts) {
  std::vector<json> extra = bossBar();
  extra.push_back(walker("Boss", {4, 2}, {{"Enemy1Script.BOSS", true}, {"Enemy1Script.EneUI", {{"entity", "ui"}}}}));
  stage(extra);
  EXPECT_FALSE(Enemy1Script::BOSSbreak);
  shoot("Boss");
  EXPECT_EQ(alive("Boss"), nullptr);
  EXPECT_TRUE(Enemy1Script::BOSSbreak);
  seconds(2);
  EXPECT_TRUE(Enemy1Script::BOSSbreak) << "nothing lowers it in the boss's own scene";
  // A walker's start is what lowers the flag, and the new one needs a frame to start.
  world().spawn("EnemyTestWalker", Vec3{-4, 2, 0});
  frames(1);
  EXPECT_FALSE(Enemy1Script::BOSSbreak);
}

TEST_F(EnemyBossTest, WalkerStartingInANewSceneLowersBothFlags) {
  stage({walker("Walker", {4, 2})});
  // The flags are static and survive a scene change, so they are raised by hand here and must be
  // lowered by the walker that starts in the reloaded scene.
  Enemy1Script::BOSSbreak = true;
  Enemy1Script::SEMIBOSSbreak = true;
  world().scenes().load("Stage");
  frames(2);
  EXPECT_FALSE(Enemy1Script::BOSSbreak);
  EXPECT_FALSE(Enemy1Script::SEMIBOSSbreak);
}

TEST_F(EnemyBossTest, SemiBossFlagIsUpForOneTwentiethOfASecond) {
  stage({walker("Semi", {4, 2}, {{"Enemy1Script.SEMIBOSS", true}, {"Enemy1Script.upscore", true}})}, 0);
  Entity* semi = alive("Semi");
  ASSERT_NE(semi, nullptr);
  // The shot goes 0.4 above the walker's origin, as in shoot(), but stays there while frames are
  // stepped singly to catch the one in which the flag rises.
  world().findAny("ShotA")->transform().setPosition(semi->transform().position() + Vec3{0, 0.4f, 0});
  // Frame by frame until the shot lands.
  int waited = 0;
  while (!Enemy1Script::SEMIBOSSbreak && waited++ < 5) frames(1);
  ASSERT_TRUE(Enemy1Script::SEMIBOSSbreak);
  // With the shot out of the way, nothing but the clock can end the break.
  world().findAny("ShotA")->transform().setPosition(Vec3{-40, 30, 0});
  const double upAt = world().time().time();
  EXPECT_NE(alive("Semi"), nullptr) << "it stays in place while the flag is up";
  EXPECT_EQ(count("EnemyTestBurst"), 0);
  EXPECT_EQ(count("EnemyTestPopup"), 1);
  // The first payment and the pop-up come as the break starts; the burst and the second payment
  // wait for its end.
  EXPECT_EQ(ScoreScript::score, 200);
  while (Enemy1Script::SEMIBOSSbreak && world().time().time() - upAt < 1) frames(1);
  // The flag is looked at once a frame, so the measured time may be off by one frame of 1/60 s.
  EXPECT_NEAR(world().time().time() - upAt, 0.05, 1.0 / 60 + 1e-6);
  frames(1);
  EXPECT_EQ(alive("Semi"), nullptr);
  EXPECT_EQ(count("EnemyTestBurst"), 1);
  EXPECT_EQ(ScoreScript::score, 400);
}

TEST_F(EnemyBossTest, ShotsDuringASemiBossBreakOnlyWearItDown) {
  stage({walker("Semi", {4, 2}, {{"Enemy1Script.SEMIBOSS", true}})}, 0);
  Entity* semi = alive("Semi");
  ASSERT_NE(semi, nullptr);
  // The killing shot and a second one a step apart, both inside the 0.05 s.
  world().findAny("ShotA")->transform().setPosition(semi->transform().position() + Vec3{0, 0.4f, 0});
  while (!Enemy1Script::SEMIBOSSbreak && world().time().time() < 1) frames(1);
  // ShotA still overlaps the walker, yet only the arrival of a shot costs life: 1 goes to 0 with
  // ShotA and to -1 with ShotB. The spark counted below belongs to ShotB, since a killing shot
  // leaves none.
  world().findAny("ShotB")->transform().setPosition(semi->transform().position() + Vec3{0, 0.4f, 0});
  frames(2);
  ASSERT_NE(alive("Semi"), nullptr);
  EXPECT_EQ(walkerOf("Semi").life, -1);
  EXPECT_EQ(count("EnemyTestHit"), 1);
  seconds(0.1);
  EXPECT_EQ(alive("Semi"), nullptr);
  EXPECT_EQ(ScoreScript::score, 400) << "still paid twice, no more";
}

TEST_F(EnemyBossTest, SemiBossRunOverDuringItsBreakEndsTheBreak) {
  stage({walker("Semi", {4, 2}, {{"Enemy1Script.SEMIBOSS", true}}),
         box("Train", "train", "Default", {-40, 20}, {2, 2}, true, true)},
        0);
  Entity* semi = alive("Semi");
  ASSERT_NE(semi, nullptr);
  world().findAny("ShotA")->transform().setPosition(semi->transform().position() + Vec3{0, 0.4f, 0});
  while (!Enemy1Script::SEMIBOSSbreak && world().time().time() < 1) frames(1);
  // The train has to arrive while the flag is up. The shot has already paid 200, and being run
  // over brings the other 200 at once, without waiting for the 0.05 s to pass.
  world().findAny("Train")->transform().setPosition(semi->transform().position());
  frames(2);
  EXPECT_EQ(alive("Semi"), nullptr);
  EXPECT_FALSE(Enemy1Script::SEMIBOSSbreak) << "left up, no walker of the scene could die again";
  EXPECT_EQ(count("EnemyTestBurst"), 1);
  EXPECT_EQ(ScoreScript::score, 400);
}

TEST_F(EnemyBossTest, BossBarShrinksByTwentyAHitAndGoesWithTheBoss) {
  std::vector<json> extra = bossBar();
  extra.push_back(walker("Boss", {4, 2}, {{"Enemy1Script.BOSS", true}, {"Enemy1Script.life", 3},
                                          {"Enemy1Script.EneUI", {{"entity", "ui"}}}}));
  stage(extra, 0);
  // Both rectangles are 10 by 10 in the scene, so these sizes come from the boss's start: 3 lives
  // times 20 is 60, and the background adds 14 to the width and 13 to the height.
  EXPECT_EQ(component<UiRect>("BossHp").size, (Vec2{60, 87}));
  EXPECT_EQ(component<UiRect>("BossBack").size, (Vec2{74, 100}));
  // Two hits leave 2 lives and then 1, hence 40 and 20; the third shot kills.
  for (float width : {40.0f, 20.0f}) {
    shoot("Boss");
    ASSERT_NE(alive("Boss"), nullptr);
    EXPECT_EQ(component<UiRect>("BossHp").size, (Vec2{width, 87}));
    EXPECT_EQ(component<UiRect>("BossBack").size, (Vec2{74, 100})) << "the background keeps the full size";
  }
  EXPECT_EQ(ScoreScript::score, 0);
  shoot("Boss");
  EXPECT_EQ(alive("Boss"), nullptr);
  for (const char* part : {"BossHp", "BossBack", "BossText"}) EXPECT_EQ(alive(part), nullptr) << part;
  EXPECT_NE(alive("Canvas"), nullptr) << "only the bar's own parts go";
  EXPECT_EQ(ScoreScript::score, 200);
  EXPECT_EQ(count("EnemyTestBurst"), 1);
  EXPECT_TRUE(Enemy1Script::BOSSbreak);
}

TEST_F(EnemyBossTest, BarTakesItsSizeFromTheMessages) {
  stage(bossBar());
  Entity& bar = *world().findAny("BossHp");
  struct Step {
    const char* message;
    int value;
    Vec2 bar, back;
    bool gone;
  };
  // SetUIdata sizes the bar and its background, 30 giving 600 and 614, while SendUIdata changes
  // the bar alone. The step with 0 must stay last, because it removes the bar that `bar` refers
  // to.
  const Step steps[] = {
      {"SetUIdata", 30, {600, 87}, {614, 100}, false},
      {"SendUIdata", 29, {580, 87}, {614, 100}, false},
      {"SendUIdata", 1, {20, 87}, {614, 100}, false},
      {"SetUIdata", 2, {40, 87}, {54, 100}, false},
      {"SendUIdata", 0, {}, {}, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.message << " " << s.value);
    world().sendMessage(bar, s.message, Arg{s.value});
    frames(1);
    if (s.gone) {
      for (const char* part : {"BossHp", "BossBack", "BossText"}) EXPECT_EQ(alive(part), nullptr) << part;
      continue;
    }
    EXPECT_EQ(component<UiRect>("BossHp").size, s.bar);
    EXPECT_EQ(component<UiRect>("BossBack").size, s.back);
  }
}

TEST_F(EnemyBossTest, EasyDestroyWalkersAreGoneOnEasyOnly) {
  struct Case {
    int difficulty;
    bool easyDestroy;
    bool there;
  };
  // Difficulty 0 is easy. The last case shows that a walker without EasyDestroy stays there on
  // easy too.
  for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{3, true, true}, Case{0, false, true}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.easyDestroy ? " EasyDestroy" : ""));
    host.reset();
    // stage() sets the difficulty before it loads the scene, so it is in place when the walker
    // starts.
    stage({walker("Foe", {4, 2}, {{"Enemy1Script.EasyDestroy", c.easyDestroy}})}, c.difficulty);
    EXPECT_EQ(alive("Foe") != nullptr, c.there);
  }
}

}  // namespace
}  // namespace zop::test
