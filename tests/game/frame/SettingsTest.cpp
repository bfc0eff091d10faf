/*
 * Runs the settings components inside a live game world and checks what the player sees against
 * what the preferences hold. Most tests describe a small scene in JSON, start the game, set
 * preferences and then load that scene, because the components pick up stored values as their
 * scene comes in. Button presses are imitated by calling a component's method by name, and frames
 * are stepped by hand before the result is checked. Two tests use the game's own settings screen
 * instead, to cover its slider and messages together with the deletion.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SoftKeyButton.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// Shared helpers for the small scenes. They dereference what they look up without a check, so the
// entity and component named must exist in the loaded scene.
class SettingsTest : public GameFixture {
 protected:
  SettingsTest() { rooms({"SaveDelete", "Title"}); }
  std::string textOf(const std::string& entity) { return world().findAny(entity)->get<Text>()->text; }
  void call(const std::string& entity, const char* component, const char* method, Arg arg = {}) {
    world().call(*world().find(entity)->get(component), method, arg);
  }
};

// One starting state and the button presses that follow it, each with the label and log line it
// must produce.
struct SchemeCase {
  bool desktop;
  int stored;
  const char* startLabel;
  std::vector<std::pair<const char*, const char*>> presses;  // label, log line
};

class SoftKeyTest : public SettingsTest, public ::testing::WithParamInterface<SchemeCase> {};

// A press moves the scheme on by one and wraps after the third, and the label, log, stored value
// and component must agree after each press.
TEST_P(SoftKeyTest, CyclesSchemesWithLabelsAndLogs) {
  const auto& c = GetParam();
  scene("Settings", R"([{"name":"Scheme","components":[{"type":"Text","fields":{"text":"操作方法"}},{"type":"SoftKeyButton"}]}])");
  start("Title");
  // Both values are set before Settings loads, because the first label depends on them.
  OS::Win = c.desktop;
  setSoftKey(prefs(), c.stored);
  world().scenes().loadNow("Settings");
  frames(1);
  EXPECT_EQ(textOf("Scheme"), c.startLabel);
  int expected = c.stored;
  for (auto& [label, line] : c.presses) {
    call("Scheme", "SoftKeyButton", "StringArgFunction");
    // Follows the cycle independently of the component: from 2, (2 + 1) % 3 gives 0 again.
    expected = (expected + 1) % 3;
    EXPECT_EQ(textOf("Scheme"), label);
    EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(softKey(prefs()), expected);
    EXPECT_EQ(world().find("Scheme")->get<SoftKeyButton>()->V, expected);
  }
}

// Scheme 0 is the special one. Its label after a press is Keyboard or Gyro Control depending on
// the platform, though both log GC, and on a phone that starts with 0 the scene's own text stays
// until the first press.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SoftKeyTest,
    ::testing::Values(
        SchemeCase{true, 0, "Keyboard", {{"Software Key", "SK"}, {"Joy-con R", "JK"}, {"Keyboard", "GC"}}},
        SchemeCase{false, 0, "操作方法", {{"Software Key", "SK"}, {"Joy-con R", "JK"}, {"Gyro Control", "GC"}}},
        SchemeCase{false, 2, "Joy-con R", {{"Gyro Control", "GC"}}},
        SchemeCase{true, 2, "Joy-con R", {{"Keyboard", "GC"}}},
        SchemeCase{true, 1, "Software Key", {{"Joy-con R", "JK"}}}),
    [](const auto& info) {
      // Builds names such as PhoneStored2. Test names must be unique, so a second case with the
      // same platform and stored scheme would need another part in its name.
      return std::string(info.param.desktop ? "Desktop" : "Phone") + "Stored" + std::to_string(info.param.stored);
    });

TEST_F(SettingsTest, SaveDeletionWritesItsListAndKeepsTheRest) {
  scene("Settings", R"([{"name":"Eraser","components":[{"type":"SaveDateEraser"}]}])");
  start("Settings");
  setScene(prefs(), "L13");
  setContinueLevel(prefs(), "retry3");
  setCourse(prefs(), 3, "course-data");
  setMapped(prefs(), 0, 5);
  setScreenPreset(prefs(), 2);
  setPlayerName(prefs(), "ゾップ");
  setPlayerId(prefs(), "1234-5678-9012");
  setLevel(prefs(), 3);
  prefs().setInt("EZhi", 99);
  call("Eraser", "SaveDateEraser", "StringArgFunction");
  // The deletion asks for the SaveDelete scene, and a frame has to pass before the change of scene
  // is checked.
  frames(1);
  EXPECT_EQ(active(), "SaveDelete");
  EXPECT_TRUE(logged("Delete"));
  EXPECT_EQ(playerName(prefs()), "Zop");
  EXPECT_EQ(playerId(prefs()), "0");
  EXPECT_EQ(level(prefs()), 0);
  EXPECT_EQ(prefs().getInt("EZhi", 0), 50000);
  // The qualifier is needed because a plain scene here means the helper that defines a test scene,
  // not the reader.
  EXPECT_EQ(savekeys::scene(prefs()), "L13") << "the continue point survives";
  EXPECT_EQ(continueLevel(prefs()), "retry3");
  EXPECT_EQ(course(prefs(), 3), "course-data");
  EXPECT_EQ(mapped(prefs(), 0), 5);
  EXPECT_EQ(screenPreset(prefs()), 2);
  EXPECT_FALSE(prefs().dirty()) << "deletion is flushed at once";
}

// The settings screen as the game has it: its slider, its eraser and its message.
class SettingsScreenTest : public GameFixture {
 protected:
  // Writes the save file before the game starts, so the game loads it as it would a real one. The
  // inner block ends the store's life before the game opens the same file. A failed ASSERT in here
  // leaves only this helper, not the test that called it.
  void openSettings(float storedGyro) {
    {
      PreferenceStore store(temp.path() / "data" / "preferences.json");
      setGyro(store, storedGyro);
      setPlayerName(store, "ゾップ");
      ASSERT_TRUE(store.flush());
    }
    startOwnAssets("Settings");
    frames(2);
  }
  void erase() {
    world().call(*world().findAny("EraseButton")->get("SaveDateEraser"), "StringArgFunction");
    frames(2);
  }
};

// The slider still holds 0.5 when the deletion resets the stored value to 1.0, so a slider that
// saved its value while the scene closes would undo the reset.
TEST_F(SettingsScreenTest, SaveDeletionResetsTheTiltSensitivityForTheNextStart) {
  openSettings(0.5f);
  ASSERT_EQ(component<Slider>("TiltSlider").value, 0.5f);
  erase();
  EXPECT_EQ(active(), "SaveDelete");
  EXPECT_EQ(gyro(prefs()), 1.0f) << "the slider's old value did not go back over the reset";
  // Ends the game before the file is read, so that anything it writes on shutdown is part of what
  // gets checked.
  host.reset();
  PreferenceStore next(temp.path() / "data" / "preferences.json");
  ASSERT_TRUE(next.load());
  EXPECT_EQ(gyro(next), 1.0f);
  EXPECT_EQ(playerName(next), "Zop");
}

TEST_F(SettingsScreenTest, ASaveDeletionThatCannotBeWrittenSaysSoAndDeletesNothing) {
  openSettings(0.5f);
  const std::filesystem::path data = temp.path() / "data";
  std::filesystem::remove_all(data);
  // A plain file now has the folder's name, so preferences.json cannot be created beneath it and
  // the write has to fail.
  std::ofstream(data) << "a file where the folder was";
  erase();
  EXPECT_EQ(active(), "Settings") << "no word of a deletion that did not happen";
  EXPECT_EQ(text("EraseResult"), "セーブデータを 消去できませんでした");
  // The values in memory must be the old ones too; otherwise a later successful save would carry
  // out a deletion the player was told had failed.
  EXPECT_EQ(playerName(prefs()), "ゾップ");
  EXPECT_EQ(gyro(prefs()), 0.5f);
  EXPECT_EQ(component<Slider>("TiltSlider").value, 0.5f);

  // The folder is still blocked at this point, so the different message shows that switched-off
  // saving is reported ahead of a failed write.
  prefs().setSavingOff(true);
  erase();
  EXPECT_EQ(text("EraseResult"), "ほかの ゾップが うごいているため 消去できません");
  EXPECT_EQ(playerName(prefs()), "ゾップ");
}

// The replacement has to reach the preferences as well as the label. No ID is stored in this test,
// so the second text shows the reader's default of 0.
TEST_F(SettingsTest, BlankNameBecomesZopAtTheNextPhysicsStep) {
  scene("Settings", R"([{"name":"Name","components":[{"type":"Text"},{"type":"Namewhite"}]},
                       {"name":"Id","components":[{"type":"Text"},{"type":"IDwhite"}]}])");
  start("Title");
  setPlayerName(prefs(), "");
  world().scenes().loadNow("Settings");
  frames(3);  // the second frame holds the first physics step
  EXPECT_EQ(playerName(prefs()), "Zop");
  EXPECT_EQ(textOf("Name"), "Your name: Zop");
  EXPECT_EQ(textOf("Id"), "Your ID:0");
}

// The name is cut when it is read, not refused when the file is loaded. Z takes one byte, so the
// expected text is simply kMaxNameChars copies of it.
TEST_F(SettingsTest, AHugeNameInAValidSaveReachesTheScreenCut) {
  {
    PreferenceStore store(temp.path() / "data" / "preferences.json");
    setPlayerName(store, std::string(4'000'000, 'Z'));
    ASSERT_TRUE(store.flush());
  }
  scene("Settings", R"([{"name":"Name","components":[{"type":"Text"},{"type":"Namewhite"}]}])");
  start("Settings");
  frames(3);
  EXPECT_EQ(textOf("Name"), "Your name: " + std::string(kMaxNameChars, 'Z'));
}

TEST_F(SettingsTest, SaveSummaryText) {
  scene("Menu", R"([{"name":"Summary","components":[{"type":"Text"},{"type":"セーブ内容表示"}]}])");
  start("Title");
  setLevel(prefs(), 1);
  setContinueLevel(prefs(), "L18");
  setCoin(prefs(), 42);
  setScore(prefs(), 1200);
  world().scenes().loadNow("Menu");
  frames(1);
  EXPECT_EQ(textOf("Summary"), "Mode : Normal  Continue : L18\nCoin : 42  Score : 1200");
  // Level 9 has no mode name and shows as Error. Without a stored ContinueLevel the summary falls
  // back to Level1, the settings reader's default, and not to the Stage1 of continueLevel.
  setLevel(prefs(), 9);
  prefs().remove("ContinueLevel");
  world().scenes().loadNow("Menu");
  frames(1);
  EXPECT_EQ(textOf("Summary"), "Mode : Error  Continue : Level1\nCoin : 42  Score : 1200");
}

// The clears are indexed by difficulty, easiest first, and stays tells whether the gate entity is
// still there afterwards.
struct GateCase {
  int mode;
  std::array<int, 4> clears;
  bool stays;
};
class ClearGateTest : public SettingsTest, public ::testing::WithParamInterface<GateCase> {};

// Only difficulties from mode upwards count. With mode 1, clears of {1, 0, 0, 0} leave the gate
// standing, while {0, 0, 0, 1} remove it.
TEST_P(ClearGateTest, RemovesItselfOnceThisOrAHarderModeIsCleared) {
  const auto& c = GetParam();
  scene("Menu", "[{\"name\":\"Gate\",\"components\":[{\"type\":\"クリア回数でデストロイ\",\"fields\":{\"mode\":" +
                    std::to_string(c.mode) + "}}]}]");
  start("Title");
  for (int d = 0; d < 4; ++d) setModeStars(prefs(), d, c.clears[d]);
  world().scenes().loadNow("Menu");
  frames(1);
  EXPECT_EQ(world().find("Gate") != nullptr, c.stays);
}

// The last case has a mode beyond the four difficulties: nothing can match it, so the gate stays
// whatever has been cleared.
INSTANTIATE_TEST_SUITE_P(Clears, ClearGateTest,
                         ::testing::Values(GateCase{1, {1, 0, 0, 0}, true}, GateCase{1, {0, 1, 0, 0}, false},
                                           GateCase{1, {0, 0, 0, 1}, false}, GateCase{0, {0, 0, 1, 0}, false},
                                           GateCase{3, {5, 5, 5, 0}, true}, GateCase{7, {9, 9, 9, 9}, true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SettingsTest, PreferenceButtonAndGate) {
  scene("Menu", R"([{"name":"Slot","components":[{"type":"PreferenceButton","fields":{"key":"MakeData"}}]},
                   {"name":"Shown","active":false},
                   {"name":"Hidden"},
                   {"name":"GateA","components":[{"type":"PreferenceGate","fields":{"KEY":"MakeData","INT比較":3,"des":"Shown"}}]},
                   {"name":"GateB","components":[{"type":"PreferenceGate","fields":{"INT":false,"KEY":"NAME","STRING比較":"Zop","TF":false,"des":"Hidden"}}]}])");
  start("Title");
  setPlayerName(prefs(), "Zop");
  world().scenes().loadNow("Menu");
  world().call(*world().find("Slot")->get("PreferenceButton"), "Intdayo", Arg{3});
  world().call(*world().find("Slot")->get("PreferenceButton"), "Stringdayo", Arg{std::string("x")});
  // The int 3 written just before is replaced, since a key holds one value of one type at a time.
  EXPECT_EQ(prefs().getString("MakeData", ""), "x") << "the button writes whichever type it is given";
  // Puts an int back under the key for GateA to compare with 3. The scene is then loaded again so
  // that both gates start afresh with this value.
  prefs().setInt("MakeData", 3);
  world().scenes().loadNow("Menu");
  frames(1);
  EXPECT_TRUE(world().findAny("Shown")->active());
  // GateB has INT off, so it compares NAME as a string. The stored Zop matches, and TF false turns
  // the match into hiding its target.
  EXPECT_FALSE(world().findAny("Hidden")->active()) << "TF false hides on a match";
}

// An absent key counts as 0, and the gate's default comparison value matches that, so a gate with
// only a target set shows it.
TEST_F(SettingsTest, GateWithDefaultFieldsAndNoKeyShowsOnlyWhenZeroMatches) {
  scene("Menu", R"([{"name":"Shown","active":false},
                   {"name":"G","components":[{"type":"PreferenceGate","fields":{"des":"Shown"}}]}])");
  start("Menu");
  frames(1);
  EXPECT_TRUE(world().findAny("Shown")->active());
}

}  // namespace
}  // namespace zop::test
