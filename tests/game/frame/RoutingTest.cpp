/*
 * Checks how the game moves between its start, title, continue and game over screens, whether by
 * elapsed time, by a tap, by held input or by a button. Timed moves are checked on both sides of
 * the limit: still in the old scene just before it, in the new one just after. Settings, stored
 * values and static flags are put in place before the scene under test is loaded, since its
 * scripts act on them once it runs. Times are given in seconds or in frames, with 60 frames to a
 * second.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SaveLevelScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

class RoutingTest : public GameFixture {
 protected:
  RoutingTest() {
    rooms({"Title", "ClearedTitle", "Continue", "ContinueAds", "GameoverContinue", "GameoverContinueAds", "L12",
           "Target"});
  }
};

TEST_F(RoutingTest, RouterGoesToTheTitleAfterFiveSecondsWithoutAContinuePoint) {
  scene("startup", R"([{"name":"Router","components":[{"type":"CallTitleAtFirstScript"}]}])");
  start("startup");
  frames(1);  // the scene starts in its first frame; its waits count from there
  // The fallback of -1 is returned while the key is absent, so reading 1 proves that the router
  // really stored the default sensitivity.
  EXPECT_FLOAT_EQ(prefs().getFloat("Gyro", -1), 1.0f) << "the sensitivity is written back at once";
  // One frame has already run, so this makes 300, which is five seconds at 60 frames each. The
  // scene is still active then and changes during frame 301.
  frames(299);
  EXPECT_EQ(active(), "startup");
  frames(1);
  EXPECT_EQ(active(), "Title");
}

TEST_F(RoutingTest, RouterGoesToTheTitleEvenForAHardClear) {
  scene("startup", R"([{"name":"Router","components":[{"type":"CallTitleAtFirstScript"}]}])");
  // Starting in another scene gives the test a running world whose store can be filled before the
  // router's scene begins. A clear level of 3 sends CallTitle to ClearedTitle, but the router goes
  // to Title regardless.
  start("Target");
  prefs().setInt("CLEARLEVEL", 3);
  world().scenes().loadNow("startup");
  seconds(5.1);
  EXPECT_EQ(active(), "Title");
}

TEST_F(RoutingTest, RouterGoesToTheContinueScreenAfterThreeSecondsWithAContinuePoint) {
  for (bool adverts : {false, true}) {
    scene("startup", R"([{"name":"Router","components":[{"type":"CallTitleAtFirstScript"}]}])");
    start("Target");
    // No OS or recorder entity is in this scene, so both statics are set by hand. They are set
    // after start and before loadNow, so that the router finds them in place. A Continue other
    // than L11 shortens the wait from 300 frames to 180, and And2 picks the advert variant of the
    // screen.
    OS::And2 = adverts;
    SaveLevelScript::Continue = "L13";
    world().scenes().loadNow("startup");
    frames(180);
    EXPECT_EQ(active(), "startup");
    frames(1);
    EXPECT_EQ(active(), adverts ? "ContinueAds" : "Continue");
  }
}

// A stored clear level and the title scene it should lead to. The cases sit on both sides of the
// boundary: 1 still gives Title, 2 gives ClearedTitle.
struct TitleCase {
  int clearLevel;
  const char* title;
};
class CallTitleTest : public RoutingTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(CallTitleTest, LeadsOnAfterNineteenSecondsOrATap) {
  scene("OP", R"([{"name":"Intro","components":[{"type":"CallTitle"}]}])");
  start("Target");
  prefs().setInt("CLEARLEVEL", GetParam().clearLevel);
  world().scenes().loadNow("OP");
  seconds(18.9);
  EXPECT_EQ(active(), "OP");
  seconds(0.2);
  EXPECT_EQ(active(), GetParam().title);

  // The intro is loaded again so its wait starts from zero. Ten frames are far short of nineteen
  // seconds, which leaves the tap as the cause of the change one frame later.
  world().scenes().loadNow("OP");
  frames(10);
  host->input().setPointer({100, 100}, true);
  frames(1);
  EXPECT_EQ(active(), GetParam().title) << "a tap acts at once";
}

INSTANTIATE_TEST_SUITE_P(ClearLevels, CallTitleTest,
                         ::testing::Values(TitleCase{0, "Title"}, TitleCase{1, "Title"}, TitleCase{2, "ClearedTitle"},
                                           TitleCase{3, "ClearedTitle"}),
                         [](const auto& info) { return "ClearLevel" + std::to_string(info.param.clearLevel); });

TEST_F(RoutingTest, LeftSceneNeverFiresItsLateTransition) {
  scene("OP", R"([{"name":"Intro","components":[{"type":"CallTitle"}]}])");
  start("OP");
  // The wait is broken off at 5 of its 19 seconds. The 20 seconds that follow run well past the
  // remaining 14, so a wait that outlived its scene would replace Target with a title.
  seconds(5);
  world().scenes().load("Target");
  seconds(20);
  EXPECT_EQ(active(), "Target");
}

TEST_F(RoutingTest, TimedTransitionInEachMode) {
  // Wraps the given field object in a scene with a single Callcontroller. The Japanese keys are
  // the component's field names and must match them exactly.
  auto controller = [](const char* fields) {
    return std::string(R"([{"name":"C","components":[{"type":"Callcontroller","fields":)") + fields + "}]}]";
  };
  // Forced: leaves at its time whatever the player does.
  scene("Forced", controller(R"({"強制時間遷移":true,"強制時間遷移までの時間":2,"遷移先scene名":"Target"})"));
  start("Forced");
  host->input().setButton("Jump", true);
  seconds(1.9);
  EXPECT_EQ(active(), "Forced");
  seconds(0.2);
  EXPECT_EQ(active(), "Target");

  // Idle: never while a key is held; leaves once input stops for the whole time.
  scene("Idle", controller(R"({"無操作時間遷移":true,"無操作時間遷移までの時間":1,"タイトルに遷移":true})"));
  world().scenes().loadNow("Idle");
  // Jump is still held from the forced part, which is why five seconds pass without the one-second
  // idle limit being reached. The count starts at the release: 0.95 seconds is too short, 1.05 is
  // enough.
  seconds(5);
  EXPECT_EQ(active(), "Idle");
  host->input().setButton("Jump", false);
  seconds(0.95);
  EXPECT_EQ(active(), "Idle");
  seconds(0.1);
  EXPECT_EQ(active(), "Title");

  // Hold: leaves after the hold time even while input continues; a break restarts it.
  scene("Hold", controller(R"({"タッチ遷移":true,"長押し判別時間":1,"遷移先scene名":"Target"})"));
  world().scenes().loadNow("Hold");
  host->input().setButton("Set", true);
  // The key is down for 1.4 seconds altogether by the time of the first check, but the one-frame
  // release makes 0.9 the longest unbroken stretch. The scene leaves when that second stretch
  // passes 1 second.
  seconds(0.5);
  host->input().setButton("Set", false);
  frames(1);
  host->input().setButton("Set", true);
  seconds(0.9);
  EXPECT_EQ(active(), "Hold");
  EXPECT_TRUE(Statics::instance().get("Callcontroller.長押し").get<bool>());
  seconds(0.2);
  EXPECT_EQ(active(), "Target");
}

TEST_F(RoutingTest, ContinueButtonsTakeTheAdvertVariantOnThatBuild) {
  for (bool adverts : {false, true}) {
    scene("Menu", R"([{"name":"ToContinue","components":[{"type":"タイトルからコンテニューがめん"}]},
                      {"name":"Over","components":[{"type":"CallContinue"}]}])");
    BuildSettings b;
    b.phone = adverts;
    b.phoneWithAdverts = adverts;
    BuildSettings::override(b);
    scene("Boot", R"([{"name":"OS","components":[{"type":"OS"}]}])");
    // The Boot scene must run before the menu: its OS script turns the build settings into the
    // And2 flag, and the buttons choose their target from that.
    start("Boot");
    frames(1);
    EXPECT_EQ(OS::And2, adverts);
    world().scenes().load("Menu");
    frames(2);
    world().call(component<Component>("ToContinue"), "StringArgFunction");
    frames(1);
    EXPECT_EQ(active(), adverts ? "ContinueAds" : "Continue");
    world().scenes().loadNow("Menu");
    frames(1);
    world().call(*world().find("Over")->get("CallContinue"), "Callcontinuescreen");
    frames(1);
    EXPECT_EQ(active(), adverts ? "GameoverContinueAds" : "GameoverContinue");
    // Drops the host at the end of each pass, so that the next start does not carry on with the
    // world of the previous build.
    host.reset();
  }
}

TEST_F(RoutingTest, OldGameoverScreenLeadsOnAfterNineteenSeconds) {
  scene("gameover", R"([{"name":"Over","components":[{"type":"CallContinue","fields":{"old":true}}]}])");
  start("gameover");
  seconds(18.9);
  EXPECT_EQ(active(), "gameover");
  seconds(0.2);
  EXPECT_EQ(active(), "GameoverContinue");
}

TEST_F(RoutingTest, FlagsAreOnlyEverTurnedOn) {
  scene("Boot", R"([{"name":"OS","components":[{"type":"OS"}]}])");
  BuildSettings b;
  b.debug = true;
  b.version = "1.2.3";
  BuildSettings::override(b);
  start("Boot");
  frames(1);
  EXPECT_TRUE(OS::Win);
  EXPECT_TRUE(OS::deb);
  EXPECT_FALSE(OS::And);
  EXPECT_EQ(OS::Ver, "1.2.3");
  OS::Bet = true;  // a flag raised earlier stays even when this build lacks it
  world().scenes().loadNow("Boot");
  frames(1);
  EXPECT_TRUE(OS::Bet);
  EXPECT_TRUE(world().find("OS")->keptAcrossLoads());
}

TEST_F(RoutingTest, VersionLabelJoinsItsTextsWithNoSpace) {
  scene("Boot", R"([{"name":"OS","components":[{"type":"OS"}]},
                   {"name":"Ver","components":[{"type":"Text"},{"type":"versionHyouzi"}]},
                   {"name":"Ver2","components":[{"type":"Text"},{"type":"versionHyouzi","fields":{"Btext":"v","Atext":" beta"}}]}])");
  BuildSettings b;
  b.version = "0.0.0";
  BuildSettings::override(b);
  start("Boot");
  frames(2);
  // The label is Btext, version and Atext joined as they are. With the default fields this gives
  // ver0.0.0; in the second label the space before beta comes from its own Atext.
  EXPECT_EQ(world().find("Ver")->get<Text>()->text, "ver0.0.0");
  EXPECT_EQ(world().find("Ver2")->get<Text>()->text, "v0.0.0 beta");
}

TEST_F(RoutingTest, SceneButtonLoadsAtOnceOrAfterItsMask) {
  scene("Menu", R"([{"name":"B","position":[3,4],"components":[{"type":"CallSceneDebugButton"}]},
                   {"name":"M","components":[{"type":"CallSceneDebugButton","fields":{"mask":"Coin","time":0.5}}]}])");
  start("Menu");
  // The argument here is the name of the scene to load, not a number. This button has a mask and a
  // time of 0.5, so the press spawns Coin at once and the load follows half a second later. Button
  // B has neither and changes scene in the next frame.
  world().call(*world().find("M")->get("CallSceneDebugButton"), "StringArgFunction", Arg{std::string("Target")});
  frames(1);
  EXPECT_EQ(active(), "Menu");
  EXPECT_NE(world().find("Coin"), nullptr) << "the mask is spawned";
  seconds(0.5);
  EXPECT_EQ(active(), "Target");
  world().scenes().loadNow("Menu");
  world().call(*world().find("B")->get("CallSceneDebugButton"), "StringArgFunction", Arg{std::string("Title")});
  frames(1);
  EXPECT_EQ(active(), "Title");
}

TEST_F(RoutingTest, TwoSecondIntroLeadsToL12) {
  scene("Intro12", R"([{"name":"I","components":[{"type":"Call12Script"}]}])");
  start("Intro12");
  // Two seconds are 120 frames, counted from the first frame of the scene, and the change comes in
  // frame 121.
  frames(120);
  EXPECT_EQ(active(), "Intro12");
  frames(1);
  EXPECT_EQ(active(), "L12");
}

}  // namespace
}  // namespace zop::test
