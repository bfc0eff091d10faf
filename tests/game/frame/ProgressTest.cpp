/*
 * Follows a player's progress through the preference store: the recorder and the screen components
 * are put into tiny scenes, and the tests read back what they stored. A test usually starts in
 * LOADING, whose recorder then watches the later loads, moves with go() and chooses on a screen
 * with press(). The store carries state from scene to scene, while the difficulty, the coins and
 * the continue point also have static copies. Values are therefore set before the load or press
 * that is meant to read them, and a static copy is cleared first where its restoring is the point.
 */
#include <gtest/gtest.h>

#include "game/frame/CallStage1Script.h"
#include "game/frame/ClearedLevelSaveScript.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SaveLevelScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// A first scene with the recorder kept for the whole run, as the game's own first scene has it.
class ProgressTest : public GameFixture {
 protected:
  ProgressTest() {
    rooms({"Level1", "L18", "L13", "Laaa", "Title", "ClearedTitle", "DebugTitle", "L999", "L1000", "L9999",
           "Stage999", "RESULT", "retry3", "TitleModeSelect", "Stage1"});
    scene("LOADING", R"([{"name":"Recorder","components":[{"type":"SaveLevelScript"}]},
                        {"name":"OS","components":[{"type":"OS"}]}])");
    scene("TitleModeSelect", R"([{"name":"Hard","components":[{"type":"CallStage1Script"}]}])");
    // The continue screen carries CallStage1Script next to its own component; that is what brings
    // the stored difficulty back on a resume.
    scene("Continue", R"([{"name":"Screen","components":[{"type":"LoadContinueScript"},{"type":"CallStage1Script"}]}])");
    scene("GameoverContinue", R"([{"name":"Screen","components":[{"type":"GameoverContinueScript"}]}])");
    scene("Retry", R"([{"name":"Marker","components":[{"type":"SaveContinueLevelScript"}]}])");
    scene("Cleared", R"([{"name":"Clear","components":[{"type":"ClearedLevelSaveScript"}]}])");
  }
  // Loads a scene and runs its first frame (the load itself takes effect at the end of a frame).
  void go(const std::string& s) {
    world().scenes().load(s);
    frames(1);
    ASSERT_EQ(active(), s);
    frames(1);
  }
  // The number chooses what the component does, as if that button had been pressed. The first
  // frame carries out a requested load and the second runs the new scene.
  void press(const std::string& entity, const char* component, int arg) {
    world().call(*world().find(entity)->get(component), "StringArgFunction", Arg{arg});
    frames(2);
  }
};

TEST_F(ProgressTest, NewGameStoresTheRunAndRecordsTheFirstAct) {
  start("LOADING");
  frames(1);
  EXPECT_EQ(levelAct(prefs()), "LEVEL1-Act1") << "the first frame stores the act label";
  // Nothing is stored yet, so the L11 logged below is the default and not a saved point.
  EXPECT_FALSE(prefs().has("SCENE"));
  EXPECT_TRUE(logged("Continue = L11"));
  EXPECT_TRUE(logged("LEVEL = EASY"));

  go("TitleModeSelect");
  press("Hard", "CallStage1Script", 2);
  EXPECT_EQ(active(), "Level1");
  EXPECT_TRUE(logged("LEVEL=2"));
  EXPECT_EQ(CallStage1Script::level, 2);
  EXPECT_EQ(CallStage1Script::coin, 30);
  EXPECT_EQ(level(prefs()), 2);
  EXPECT_EQ(score(prefs()), 0);
  EXPECT_EQ(coin(prefs()), 30);
  EXPECT_EQ(miss(prefs()), 0);
  // Qualified because the fixture has a scene() of its own, which hides the one that reads the
  // store.
  EXPECT_EQ(savekeys::scene(prefs()), "Level1");
  EXPECT_EQ(levelAct(prefs()), "LEVEL1-Act1");
}

TEST_F(ProgressTest, ContinuePointFollowsStoryScenesOnly) {
  start("LOADING");
  frames(1);
  go("L18");
  EXPECT_EQ(savekeys::scene(prefs()), "L18");
  EXPECT_EQ(levelAct(prefs()), "LEVEL1-Act2");
  go("retry3");
  EXPECT_EQ(savekeys::scene(prefs()), "retry3") << "an unregistered story scene is a continue point";
  EXPECT_EQ(levelAct(prefs()), "LEVEL1-Act2") << "but keeps the last act label";
  for (const char* menu : {"Title", "ClearedTitle", "DebugTitle", "Stage1"}) {
    go(menu);
    EXPECT_EQ(savekeys::scene(prefs()), "retry3") << menu << " is never a place to resume from";
    EXPECT_EQ(SaveLevelScript::Continue, "retry3");
  }
  go("Laaa");
  EXPECT_EQ(levelAct(prefs()), "LEVEL2B-Act3");
  // Laaa is visited before each ending so that the point is a story scene again; otherwise L11
  // could be left over from the ending before.
  for (const char* end : {"L999", "L1000", "L9999", "Stage999", "RESULT"}) {
    go("Laaa");
    go(end);
    EXPECT_EQ(savekeys::scene(prefs()), "L11") << end << " ends the story";
    EXPECT_EQ(SaveLevelScript::Continue, "L11");
  }
}

TEST_F(ProgressTest, RecorderReadsTheStoredPointAtStartAndLogsTheDifficulty) {
  // Starts in a scene without the recorder, so the store can be filled before the recorder reads
  // it in LOADING.
  start("Title");
  setScene(prefs(), "L13");
  setLevelAct(prefs(), "LEVEL1-Act3");
  // The difficulties run from 0 to 3, so 7 must be reported as an error instead of being given a
  // name.
  setLevel(prefs(), 7);
  world().scenes().loadNow("LOADING");
  frames(1);
  EXPECT_TRUE(logged("Continue = L13"));
  EXPECT_TRUE(logged("LEVEL = ERROR!!"));
  EXPECT_EQ(SaveLevelScript::最終到達点, "LEVEL1-Act3");
}

TEST_F(ProgressTest, ResumeKeepsScoreAndCoinsAndRestoresTheDifficulty) {
  start("LOADING");
  frames(1);
  setLevel(prefs(), 3);
  go("L13");
  setScore(prefs(), 1234);
  setCoin(prefs(), 55);
  setMiss(prefs(), 2);
  // Clears the static copy while the store keeps 3, so a 3 after the load can only have come from
  // the store.
  CallStage1Script::level = 0;
  go("Continue");
  EXPECT_EQ(CallStage1Script::level, 3) << "the difficulty guard brings it back";
  press("Screen", "LoadContinueScript", 1);
  EXPECT_EQ(active(), "L13");
  EXPECT_EQ(score(prefs()), 1234);
  EXPECT_EQ(coin(prefs()), 55);
  EXPECT_EQ(miss(prefs()), 2);
}

// Going back to the retry point begins that stretch anew: score 900 becomes 0 and coins 3 become
// 30, while the 4 misses stay. The game-over screen leads to the same place with its choice 1.
TEST_F(ProgressTest, ContinueFromTheRetryPointResetsScoreAndCoinsButNotMisses) {
  start("LOADING");
  frames(1);
  go("Retry");
  EXPECT_EQ(continueLevel(prefs()), "Retry");
  setScore(prefs(), 900);
  setCoin(prefs(), 3);
  setMiss(prefs(), 4);
  go("Continue");
  press("Screen", "LoadContinueScript", 4);
  EXPECT_EQ(active(), "Retry");
  EXPECT_EQ(score(prefs()), 0);
  EXPECT_EQ(coin(prefs()), 30);
  EXPECT_EQ(miss(prefs()), 4);

  go("GameoverContinue");
  setScore(prefs(), 50);
  press("Screen", "GameoverContinueScript", 1);
  EXPECT_EQ(active(), "Retry");
  EXPECT_EQ(score(prefs()), 0);
  EXPECT_EQ(coin(prefs()), 30);
}

TEST_F(ProgressTest, WithoutARetryPointAGameOverContinueGoesToStage1) {
  start("LOADING");
  frames(1);
  // Retry has not been visited, so no retry point is stored and the run starts over at Stage1.
  go("GameoverContinue");
  press("Screen", "GameoverContinueScript", 1);
  EXPECT_EQ(active(), "Stage1");
}

// Giving up leaves 0 coins, unlike a restart, which hands out 30.
TEST_F(ProgressTest, GivingUpClearsTheContinuePoint) {
  start("LOADING");
  frames(1);
  go("L13");
  setCoin(prefs(), 40);
  setScore(prefs(), 40);
  go("Continue");
  press("Screen", "LoadContinueScript", 0);
  EXPECT_EQ(active(), "Title");
  EXPECT_EQ(savekeys::scene(prefs()), "L11");
  EXPECT_EQ(coin(prefs()), 0);
  EXPECT_EQ(score(prefs()), 0);

  // Puts a story scene back as the continue point, so the second L11 comes from the game-over
  // screen.
  go("L13");
  go("GameoverContinue");
  press("Screen", "GameoverContinueScript", 0);
  EXPECT_EQ(active(), "Title");
  EXPECT_EQ(savekeys::scene(prefs()), "L11");
}

struct DebugCase {
  bool beta;
  int button;
  const char* to;
  // Whether the continue point is back at L11 afterwards. Button 2 keeps L13 in a beta build, but
  // on the way to the debug title it is cleared.
  bool clears;
};
class DebugNameTest : public ProgressTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugNameTest, DebugPlayerNameOpensTheDebugTitleUnlessBeta) {
  const auto& c = GetParam();
  BuildSettings b;
  b.beta = c.beta;
  b.debugPlayerName = "ZOPDB";
  // Set before the start, so the whole run sees these settings.
  BuildSettings::override(b);
  start("LOADING");
  frames(1);
  setPlayerName(prefs(), "ZOPDB");
  go("L13");
  go("Continue");
  press("Screen", "LoadContinueScript", c.button);
  EXPECT_EQ(active(), c.to);
  // Compares two truth values, so a point cleared when it should be kept fails just as the reverse
  // does.
  EXPECT_EQ(savekeys::scene(prefs()) == "L11", c.clears);
}

INSTANTIATE_TEST_SUITE_P(Builds, DebugNameTest,
                         ::testing::Values(DebugCase{false, 0, "DebugTitle", true}, DebugCase{true, 0, "Title", true},
                                           DebugCase{false, 2, "DebugTitle", true},
                                           DebugCase{true, 2, "Title", false}),
                         [](const auto& info) {
                           // Gives names such as NormalButton0 and BetaButton2; they must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.beta ? "Beta" : "Normal") + "Button" +
                                  std::to_string(info.param.button);
                         });

TEST_F(ProgressTest, AdvertChoiceHandedOverThroughTheStore) {
  start("LOADING");
  frames(1);
  go("L13");
  scene("ContinueAds", R"([{"name":"Screen","components":[{"type":"LoadContinueScript","fields":{"seeingAds":true}}]}])");
  go("ContinueAds");
  press("Screen", "LoadContinueScript", 1);
  EXPECT_EQ(active(), "ContinueAds") << "blocked while the advert is showing";
  // The advert's outcome arrives as a number under this key, which the screen looks at on its next
  // frame. 1 resumes the run and 3 leads to the title; after the resume the key is back at 0, so
  // it is not taken twice.
  prefs().setInt("Ads", 1);
  frames(1);
  EXPECT_EQ(active(), "L13");
  EXPECT_EQ(ads(prefs()), 0);
  go("ContinueAds");
  prefs().setInt("Ads", 3);
  frames(1);
  EXPECT_EQ(active(), "Title");
  go("ContinueAds");
  press("Screen", "LoadContinueScript", 6);
  EXPECT_EQ(active(), "Continue") << "6 is never blocked";
}

TEST_F(ProgressTest, DifficultyGuardLeavesWithTheGameover) {
  start("LOADING");
  scene("gameover", "[]");
  scene("Keep", R"([{"name":"Guard","keepAcrossLoads":true,"components":[{"type":"CallStage1Script"}]}])");
  go("Keep");
  go("L13");
  EXPECT_NE(world().find("Guard"), nullptr);
  go("gameover");
  // One more frame, so that a guard which removes itself on seeing the new scene is really gone.
  frames(1);
  EXPECT_EQ(world().find("Guard"), nullptr);
}

// Each clear adds a star to its own difficulty, while the clear level keeps the highest one
// cleared: after clears on 0, 3 and 0 the stars are 2 and 1 and the level stays 3.
TEST_F(ProgressTest, ClearsCountPerDifficultyAndRaiseTheClearLevel) {
  start("LOADING");
  setLevel(prefs(), 0);
  go("Cleared");
  EXPECT_EQ(modeStars(prefs(), 0), 1);
  EXPECT_EQ(clearLevel(prefs()), 0) << "an EASY clear leaves the clear level at 0";
  setLevel(prefs(), 3);
  go("Cleared");
  EXPECT_EQ(modeStars(prefs(), 3), 1);
  EXPECT_EQ(clearLevel(prefs()), 3);
  EXPECT_TRUE(logged("newlevel:3"));
  setLevel(prefs(), 0);
  go("Cleared");
  EXPECT_EQ(modeStars(prefs(), 0), 2);
  EXPECT_EQ(clearLevel(prefs()), 3);
}

// The first scene stores number 1 for level 2. The second reads it as a position in its map
// counted from 0, so it shows BigCoin and not Coin, at mapxyz and with its own rotation of 30.
TEST_F(ProgressTest, RouteRecorderRecordsThenShows) {
  scene("Branch", R"([{"name":"Rec","components":[{"type":"whichrootSave","fields":{"number":1,"level":2}}]}])");
  scene("Map", R"([{"name":"Show","rotation":30,"components":[{"type":"whichrootSave","fields":{
      "MODE":true,"level":2,"map":["Coin","BigCoin"],"mapxyz":[4,5,0]}}]}])");
  start("Branch");
  frames(1);
  EXPECT_EQ(rootLevel(prefs(), 2), 1);
  go("Map");
  Entity* shown = world().find("BigCoin");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().position(), (Vec3{4, 5, 0}));
  EXPECT_NEAR(shown->transform().rotation(), 30, 1e-4);
  // 9 lies beyond the two entries of the map, so there is nothing to show.
  setRootLevel(prefs(), 2, 9);
  world().scenes().loadNow("Map");
  frames(1);
  EXPECT_EQ(world().find("BigCoin"), nullptr) << "a route with no picture shows nothing";
}

}  // namespace
}  // namespace zop::test
