/*
 * Checks the on-screen keys: when their panel shows, and how touches become the static `Move`,
 * `Jump` and `Attack` values that the hero reads. The key layer is created in LOADING and lives on
 * through later scene loads, so a test boots there once and then goes to the scene it needs. The
 * stored scheme decides whether the layer is active: 1 shows the panel in play scenes. Pointer
 * input reaches the slider and buttons during the next frame, which is why the helpers run one.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "game/frame/SaveKeys.h"
#include "game/player/ソフトウェアキーボードScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using Keys = ソフトウェアキーボードScript;

// The real on-screen key template, made in a first scene as the game makes it.
class SoftKeyLayerTest : public GameFixture {
 protected:
  SoftKeyLayerTest() {
    scene("LOADING", R"([{"template":"SoftKeys"}])");
    rooms({"Stage", "Stage2"});
  }
  void boot(int scheme) {
    std::filesystem::create_directories(temp.path() / "data");
    start("LOADING");
    // The scheme is stored after the scene is loaded and before its first frame, so the layer
    // finds it when it starts.
    savekeys::setSoftKey(prefs(), scheme);
    frames(1);
  }
  Keys& keys() { return *world().findAny("SoftKeys")->get<Keys>(); }
  bool panelShown() { return world().findAny("SoftKeyPanel")->activeSelf(); }
  Slider& slider() { return *world().findAny("MoveSlider")->get<Slider>(); }
  // Takes canvas positions and runs one frame per call, so a press followed by a release takes two
  // frames.
  void pointer(Vec2 at, bool down) {
    host->input().setPointer(at, down);
    frames(1);
  }
};

struct StartCase {
  int stored, after;
};

class SoftKeyStartTest : public SoftKeyLayerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoftKeyStartTest, TheJoyConSchemeDoesNotOutliveTheProgram) {
  // Starting in Stage keeps the key layer from existing until the value is stored. LOADING then
  // creates it, and its start turns a stored 2 into 0 but leaves 1 and 0 alone.
  start("Stage");
  savekeys::setSoftKey(prefs(), GetParam().stored);
  world().scenes().loadNow("LOADING");
  frames(1);
  EXPECT_EQ(savekeys::softKey(prefs()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(SoftKeyStored, SoftKeyStartTest,
                         ::testing::Values(StartCase{2, 0}, StartCase{1, 1}, StartCase{0, 0}),
                         [](const auto& info) { return "Stored" + std::to_string(info.param.stored); });

struct ShowCase {
  const char* scene;
  int scheme;
  bool shown;
};

class SoftKeyPanelTest : public SoftKeyLayerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SoftKeyPanelTest, ShowsOnlyInPlayWithTheOnScreenScheme) {
  const auto& c = GetParam();
  rooms({c.scene});
  boot(c.scheme);
  go(c.scene);
  // The slider is moved even where the panel is hidden. The hidden layer must put both it and
  // `Move` back to 0, or the hero would keep running with no visible control.
  slider().value = 0.7f;
  frames(1);
  EXPECT_EQ(panelShown(), c.shown);
  EXPECT_EQ(keys().SoftKey, c.scheme == 1);
  EXPECT_EQ(keys().nowScene, c.scene);
  EXPECT_FLOAT_EQ(Keys::Move, c.shown ? 0.7f : 0.0f);
  EXPECT_FLOAT_EQ(slider().value, c.shown ? 0.7f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SoftKeyScenes, SoftKeyPanelTest,
                         ::testing::Values(ShowCase{"Stage", 1, true}, ShowCase{"Stage", 0, false},
                                           ShowCase{"Stage", 2, false}, ShowCase{"Title", 1, false},
                                           ShowCase{"ControllerSettings", 1, false},
                                           ShowCase{"gameover", 1, false}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + "Scheme" + std::to_string(info.param.scheme);
                         });

TEST_F(SoftKeyLayerTest, HidesOnEveryMenuScreen) {
  const std::vector<std::string> menus{
      "Title", "Continue", "ContinueAds", "GameoverContinue", "GameoverContinueAds", "Manual",
      "RESULT", "SaveDelete", "Settings", "startup", "TitleEndlessSelect", "TitleModeSelect", "OP", "Level6",
      "gameover", "DebugTitle", "TitleEditDataSelect", "TitleOnlineEditDataSelect", "CourseUploadFinish",
      "CourseUpload", "CourseMakeSet", "ControllerSettings", "debugmake"};
  rooms(menus);
  boot(1);
  EXPECT_FALSE(panelShown()) << "LOADING, the first scene, is never loaded again";
  for (auto& m : menus) {
    // Returning to Stage shows the panel again, so each menu has to hide it itself and cannot pass
    // on the state left by the menu before.
    go("Stage");
    ASSERT_TRUE(panelShown());
    go(m);
    EXPECT_FALSE(panelShown()) << m;
  }
  // Names are compared whole and with their case: "title" and "Level1" keep the keys, while
  // "Title" and "Level6" hide them.
  for (const char* play : {"Level1", "L11", "Endless1", "title"}) EXPECT_FALSE(Keys::hidesKeys(play)) << play;
}

TEST_F(SoftKeyLayerTest, SliderIsLimitedBeforeTheHeroSeesIt) {
  boot(1);
  go("Stage");
  // Values outside -1 to 1 are cut to the nearest end, so 1.7 becomes 1 and -3 becomes -1, while
  // -0.4 passes unchanged.
  for (auto [set, seen] : {std::pair{1.7f, 1.0f}, {-3.0f, -1.0f}, {-0.4f, -0.4f}}) {
    slider().value = set;
    frames(1);
    EXPECT_FLOAT_EQ(Keys::Move, seen) << set;
  }
}

TEST_F(SoftKeyLayerTest, SurvivesSceneLoadsAsOneLayer) {
  boot(1);
  EntityRef layer(world().findAny("SoftKeys"));
  go("Stage");
  go("Stage2");
  EXPECT_TRUE(layer);
  // The lookup by name must return the very entity made in LOADING, not a replacement built by a
  // later scene.
  EXPECT_EQ(world().findAny("SoftKeys"), layer.get());
  EXPECT_TRUE(panelShown());
}

TEST_F(SoftKeyLayerTest, KeyPressIsAPulseShorterThanTheHerosCooldown) {
  boot(1);
  go("Stage");
  struct Key {
    Vec2 at;
    bool* state;
  };
  // The flag outlives the touch. It is still set about 0.08 s after the press (two frames plus
  // 0.05 s) and has cleared 0.05 s later, although the finger was lifted after one frame.
  for (Key k : {Key{{1730, 190}, &Keys::Jump}, Key{{1480, 190}, &Keys::Attack}}) {
    pointer(k.at, true);
    EXPECT_TRUE(*k.state) << "acts on touch, before the finger lifts";
    pointer(k.at, false);
    seconds(0.05);
    EXPECT_TRUE(*k.state);
    seconds(0.05);
    EXPECT_FALSE(*k.state);
  }
  EXPECT_FALSE(Keys::Jump || Keys::Attack);
}

TEST_F(SoftKeyLayerTest, AnotherFingerJumpsWhileTheSliderIsHeld) {
  boot(1);
  go("Stage");
  pointer({600, 150}, true);
  PixelSize px = host->display().resolution();
  // Touches are given in screen pixels while the key positions are canvas units, so they are
  // multiplied by the canvas scale for the current resolution.
  float s = CanvasScaler::scale({static_cast<float>(px.width), static_cast<float>(px.height)});
  host->input().setTouch(1, Vec2{600, 150} * s, true);  // the first finger, also the pointer
  host->input().setTouch(2, Vec2{1730, 190} * s, true);
  frames(1);
  EXPECT_TRUE(Keys::Jump);
  EXPECT_FALSE(Keys::Attack);
  EXPECT_GT(Keys::Move, 0.5f) << "still steering";
}

TEST_F(SoftKeyLayerTest, TheHeroShootsAndSteersFromTheKeys) {
  // The hero has no gravity because the stage has no floor to hold it.
  scene("Stage", R"([{"name":"Hero","tag":"Player","layer":"Player",
    "components":[{"type":"Rigidbody","fields":{"gravityScale":0}},{"type":"BoxCollider"},
                  {"type":"Player","fields":{"bullet":"bullet"}}]}])");
  boot(1);
  go("Stage");
  seconds(0.3);  // past the hero's start-up lock
  pointer({1480, 190}, true);
  // A tap of two frames is enough: the pulse stays set long enough for the hero to see it and
  // fire.
  pointer({1480, 190}, false);
  EXPECT_NE(world().findWithTag("Bullet"), nullptr);
  pointer({600, 150}, true);
  seconds(0.1);
  EXPECT_GT(world().findWithTag("Player")->get<Rigidbody>()->velocity().x, 5) << "slider right runs right";
}

TEST_F(SoftKeyLayerTest, LettingGoOfTheSliderStopsSteering) {
  boot(1);
  go("Stage");
  pointer({600, 150}, true);
  // The second call drags the held slider further right. Releasing it must then return both the
  // slider and `Move` to 0, not leave them at the last position.
  pointer({620, 150}, true);
  EXPECT_GT(Keys::Move, 0.8f);
  pointer({620, 150}, false);
  frames(1);
  EXPECT_FLOAT_EQ(Keys::Move, 0);
  EXPECT_FLOAT_EQ(slider().value, 0);
}

}  // namespace
}  // namespace zop::test
