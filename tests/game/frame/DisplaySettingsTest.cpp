/*
 * Opens small scenes holding one or two settings components each and checks what they do to the
 * display, the preferences, the log and the controls around them. Where a stored value has to take
 * effect, the test writes it to the preferences before loading the scene, because the components
 * read it as their scene opens. Component methods are called by name, as the scenes' buttons would
 * do, and a frame runs after each load so that the new components have started before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/platform/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

class DisplaySettingsTest : public GameFixture {
 protected:
  // Title is a neutral place to start, so that preferences and desktop size can be set before the
  // scene under test loads. L11 is where the kept intro leads at the end of the file.
  DisplaySettingsTest() { rooms({"Title", "L11", "Level1"}); }
  Display& display() { return host->display(); }
  // Neither lookup is checked for null, so the entity must be in the world and carry the component
  // by the time this is called.
  void call(const std::string& entity, const char* component, const char* method, Arg arg = {}) {
    world().call(*world().find(entity)->get(component), method, arg);
  }
};

TEST_F(DisplaySettingsTest, PresetsResizeAndStoreAndTheToggleSwitchesFullScreen) {
  scene("Settings", R"([{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Full","components":[{"type":"Rect"},{"type":"Toggle"}]}]},
      {"name":"Res","components":[{"type":"画面解像度設定","fields":{"toggle":"Full"}}]}])");
  start("Title");
  // Set before the preset call that asks for it, and different from the 960x540 preset used below,
  // so the two results cannot be mistaken for each other.
  display().setDesktopResolution({2560, 1440});
  world().scenes().loadNow("Settings");
  frames(1);
  call("Res", "画面解像度設定", "ChangeSetComputerScreen");
  EXPECT_EQ(display().resolution(), (PixelSize{2560, 1440})) << "right after opening: the display's own size";
  EXPECT_EQ(screenPreset(prefs()), 4);
  call("Res", "画面解像度設定", "Change16_9_L");
  EXPECT_EQ(display().resolution(), (PixelSize{960, 540}));
  EXPECT_TRUE(logged("960*540"));
  // The same call that gave 2560x1440 above now keeps 960x540, because a preset was chosen in
  // between. The stored preset becomes 4 both times, and at the next start 4 means the desktop's
  // own size, as the Preset4 case below shows.
  call("Res", "画面解像度設定", "ChangeSetComputerScreen");
  EXPECT_EQ(display().resolution(), (PixelSize{960, 540})) << "after a preset: that preset again";
  EXPECT_EQ(screenPreset(prefs()), 4);
  EXPECT_TRUE(logged("ChangeSetComputerScreen"));

  call("Res", "画面解像度設定", "ONOFF");
  EXPECT_TRUE(display().fullScreen());
  EXPECT_EQ(fullScreen(prefs()), 1);
  EXPECT_TRUE(logged("ON"));
  call("Res", "画面解像度設定", "ONOFF");
  EXPECT_FALSE(display().fullScreen());
  EXPECT_EQ(fullScreen(prefs()), 0);
  EXPECT_TRUE(logged("OFF"));

  // The last ONOFF stored 0, so writing 1 by hand and loading the scene again proves that the
  // toggle takes its state from the preferences and not from the last click.
  setFullScreen(prefs(), 1);
  world().scenes().loadNow("Settings");
  frames(1);
  EXPECT_TRUE(world().find("Full")->get<Toggle>()->isOn) << "the stored choice shows on the toggle";
}

// One start of the game: phone goes into OS::And, full and preset into the preferences, and size
// and fullScreen are what the display must show. The label becomes the end of the test's name, so
// it has to be unique and made of letters, digits or underscores.
struct StartupCase {
  const char* label;
  bool phone;
  int full;
  int preset;
  PixelSize size;
  bool fullScreen;
};
// DisplaySettingsTest already brings the test base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class StartupDisplayTest : public DisplaySettingsTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupDisplayTest, StoredSettingsApplyAtStart) {
  const auto& c = GetParam();
  scene("Boot", R"([{"name":"Apply","components":[{"type":"起動時フルスクリーン設定"}]}])");
  start("Title");
  // The platform flag, the desktop size and both preferences must be in place before Boot loads,
  // since its component applies them as it starts.
  OS::And = c.phone;
  display().setDesktopResolution({1600, 900});
  setFullScreen(prefs(), c.full);
  setScreenPreset(prefs(), c.preset);
  world().scenes().loadNow("Boot");
  frames(1);
  EXPECT_EQ(display().resolution(), c.size);
  EXPECT_EQ(display().fullScreen(), c.fullScreen);
}

// Three cases expect 1600x900, the desktop's size: a phone with preset 0, preset 4, and 42, which
// matches no preset. The phone also goes full screen although full is 0, while the same settings
// on a desktop give an 800x600 window.
INSTANTIATE_TEST_SUITE_P(
    Presets, StartupDisplayTest,
    ::testing::Values(StartupCase{"DesktopPreset0", false, 0, 0, {800, 600}, false},
                      StartupCase{"PhonePreset0", true, 0, 0, {1600, 900}, true},
                      StartupCase{"Preset2Full", false, 1, 2, {1920, 1080}, true},
                      StartupCase{"Preset4", false, 0, 4, {1600, 900}, false},
                      StartupCase{"Preset6", false, 0, 6, {2560, 1080}, false},
                      StartupCase{"Unknown", false, 0, 42, {1600, 900}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DisplaySettingsTest, VsyncButtonAndStartupSync) {
  scene("Settings", R"([{"name":"Sync","components":[{"type":"Text","fields":{"text":"垂直同期"}},{"type":"VsyncButton"}]},
                       {"name":"Rate","components":[{"type":"フレームレートScript"}]}])");
  start("Settings");
  frames(1);
  EXPECT_EQ(display().vSyncCount(), 1) << "vSync absent: sync on";
  EXPECT_EQ(world().find("Sync")->get<Text>()->text, "垂直同期") << "the label stays as the scene has it";
  call("Sync", "VsyncButton", "StringArgFunction");
  EXPECT_EQ(display().vSyncCount(), 0);
  // The stored flag runs opposite to the display's count: 1 means sync off. With nothing stored
  // the sync is on, as the first check showed.
  EXPECT_EQ(vSync(prefs()), 1);
  EXPECT_EQ(world().find("Sync")->get<Text>()->text, "Vsync:OFF");
  EXPECT_TRUE(logged("vSync = 0"));
  // Opening the scene a second time has to bring the stored choice back. Now that a choice is
  // stored, opening also rewrites the label, which the first opening left alone.
  world().scenes().loadNow("Settings");
  frames(1);
  EXPECT_EQ(display().vSyncCount(), 0);
  EXPECT_TRUE(logged("vSyncOFF"));
  EXPECT_EQ(world().find("Sync")->get<Text>()->text, "Vsync:OFF");
  call("Sync", "VsyncButton", "StringArgFunction");
  EXPECT_EQ(display().vSyncCount(), 1);
  EXPECT_EQ(world().find("Sync")->get<Text>()->text, "Vsync:ON");
  EXPECT_TRUE(logged("vSync = 30"));
  call("Rate", "フレームレートScript", "フレームレート変更", Arg{30});
  EXPECT_EQ(display().targetFrameRate(), 30);
}

TEST_F(DisplaySettingsTest, SensitivitySliderStoresItsValue) {
  scene("Settings", R"([{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Tilt","components":[{"type":"Rect"},{"type":"Slider","fields":{"minValue":0.1,"maxValue":3}}]}]},
      {"name":"Gyro","components":[{"type":"GyroSetScript","fields":{"slider":"Tilt"}}]}])");
  start("Title");
  // Inside the slider's range of 0.1 to 3 and equal to neither end, so the slider can show it
  // unchanged and a match cannot come from a limit.
  setGyro(prefs(), 2.0f);
  world().scenes().loadNow("Settings");
  frames(1);
  Slider& s = *world().find("Tilt")->get<Slider>();
  EXPECT_FLOAT_EQ(s.value, 2.0f);
  s.SetValue(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(gyro(prefs()), 0.5f);
  EXPECT_TRUE(logged("0.5"));
}

TEST_F(DisplaySettingsTest, NameEntryStoresTypedJapanese) {
  scene("Settings", R"([{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Field","components":[{"type":"Rect"},{"type":"InputField"}]}]},
      {"name":"Saver","components":[{"type":"SaveUserNameScript","fields":{"inputField":"Field"}}]}])");
  start("Settings");
  frames(1);
  world().find("Field")->get<InputField>()->SetText("ゾップ");
  call("Saver", "SaveUserNameScript", "Namechange");
  EXPECT_EQ(playerName(prefs()), "ゾップ");
  world().find("Field")->get<InputField>()->SetText("");
  call("Saver", "SaveUserNameScript", "Namechange");
  // The key must exist, and the fallback "x" below tells a stored blank from a missing entry: a
  // missing one would read as "x".
  EXPECT_TRUE(prefs().has("NAME"));
  EXPECT_EQ(prefs().getString("NAME", "x"), "") << "a blank name is stored blank";
}

TEST_F(DisplaySettingsTest, OneTimeButtonAndClearStars) {
  scene("Menu", R"([{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Once","components":[{"type":"Rect"},{"type":"Button"},{"type":"一度きりのボタン"}]},
      {"name":"BarE","components":[{"type":"Rect"}]}, {"name":"BarN","components":[{"type":"Rect"}]},
      {"name":"BarH","components":[{"type":"Rect"}]}, {"name":"BarC","components":[{"type":"Rect"}]}]},
      {"name":"Stars","components":[{"type":"クリア回数星表示","fields":{"e":"BarE","n":"BarN","h":"BarH","rtc":"BarC"}}]}])");
  start("Title");
  // Mode 0 feeds the bar in field e and mode 3 the one in rtc. A star is 50 wide, so 3 clears give
  // 150 and 1 gives 50, while the bar in n, whose mode has no clears, gets width 0.
  setModeStars(prefs(), 0, 3);
  setModeStars(prefs(), 3, 1);
  world().scenes().loadNow("Menu");
  frames(1);
  call("Once", "一度きりのボタン", "OneClick");
  EXPECT_FALSE(world().find("Once")->get<Button>()->interactable);
  EXPECT_EQ(world().find("BarE")->get<UiRect>()->size, (Vec2{150, 50}));
  EXPECT_EQ(world().find("BarN")->get<UiRect>()->size, (Vec2{0, 50}));
  EXPECT_EQ(world().find("BarC")->get<UiRect>()->size, (Vec2{50, 50}));
}

TEST_F(DisplaySettingsTest, KeptIntroGoesOnceItsJingleIsOver) {
  scene("Level1", R"([{"name":"Intro","components":[{"type":"Call11Script","fields":{"DontDestroyEnabled":true,"BGM":"menu"}}]}])");
  start("Level1");
  seconds(2.1);
  EXPECT_EQ(active(), "L11");
  ASSERT_NE(world().find("Intro"), nullptr) << "kept across the load";
  seconds(5);
  EXPECT_EQ(world().find("Intro"), nullptr) << "and gone once its clip has played";
  // Each visit lasts 8 s, more than the 7.1 s after which the first intro was found gone, so an
  // intro that outlived its visit would still be there to count.
  for (int i = 0; i < 3; ++i) {
    world().scenes().loadNow("Level1");
    seconds(8);
  }
  // Counts over the whole world, because find answers with one entity at most and could not tell
  // one leftover from three.
  int intros = 0;
  world().forEach([&](Entity& e) { intros += e.name() == "Intro"; });
  EXPECT_EQ(intros, 0) << "visits never pile them up";
}

}  // namespace
}  // namespace zop::test
