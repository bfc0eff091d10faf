// The game's own menu scenes, as a player meets them: the real assets, the real first scene, a
// fresh data folder, and nothing but keys (as the input layer names them) to get around.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/JoyCon.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Display.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/BuildSettings.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// The build settings are shared by the whole process, so they are reset both before and after each
// test. Preferences live in the temporary folder, which lasts for the whole test: a second start()
// in the same test finds what the first run stored.
class MenuScenesTest : public ::testing::Test {
 protected:
  MenuScenesTest() { BuildSettings::reset(); }
  ~MenuScenesTest() override {
    // The running game goes before the settings it was built with are reset.
    host.reset();
    BuildSettings::reset();
  }
  /// The game with its own assets, from `first` (the real first scene unless a test says).
  void start(const std::string& first = "LOADING") {
    // The fixed clock and seed make each run repeat exactly, and headless needs no window. A
    // failed ASSERT in a helper such as this leaves the helper only, and the test itself goes on.
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path();
    o.firstScene = first;
    o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 3;
    host = std::make_unique<GameHost>(o);
    ASSERT_TRUE(host->start());
  }
  /// Boots and waits for the title: the boot (about 1.3 s) and the router's 5 s.
  void bootToTitle() {
    start();
    // 1.3 s of boot and 5 s of router make 6.3 s, so 6.5 s leaves a small margin.
    seconds(6.5);
    ASSERT_EQ(active(), "Title");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host->frame(1.0 / 60);
  }
  // Rounds to the nearest frame, so a product that falls just under a whole number does not lose
  // one: 1.2 s is 72 frames.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  /// A key down for a frame and up again, as a player taps it.
  void tap(const std::string& key) {
    host->input().setKey(key, true);
    // The press and the release each get a frame of their own; without the second, two taps of the
    // same key would look like one long press.
    frames(1);
    host->input().setKey(key, false);
    frames(1);
  }
  void keys(const std::vector<std::string>& ks) {
    for (auto& k : ks) tap(k);
  }
  /// What a click on the control does (a pointer press and release on it).
  void click(const std::string& control) {
    Entity* e = host->world().findAny(control);
    Selectable* s = e ? e->get<Selectable>() : nullptr;
    ASSERT_NE(s, nullptr) << control;
    // Submits the control directly, so it works wherever the focus happens to be and without
    // knowing where the control is on the screen.
    s->submit();
    frames(1);
  }
  const std::string& active() { return host->world().scenes().activeScene(); }
  // With no focus it gives a readable word instead of failing, so a comparison shows what was
  // wrong.
  std::string focused() {
    Selectable* s = host->ui().focused();
    return s ? s->entity().name() : "(nothing)";
  }
  // A missing entity counts as not active, so a false answer does not prove that the entity
  // exists.
  bool active(const std::string& entity) {
    Entity* e = host->world().findAny(entity);
    return e && e->active();
  }
  // Looks at the entity itself first and then at its direct children, as a button may carry its
  // label on a child. The first text found wins; deeper levels are not searched.
  std::string textOf(const std::string& entity) {
    Entity* e = host->world().findAny(entity);
    if (!e) return "(no " + entity + ")";
    if (auto* t = e->get<Text>()) return t->text;
    for (auto* c : e->transform().children())
      if (auto* t = c->entity().get<Text>()) return t->text;
    return "(no text)";
  }
  /// Log lines that contain `part`.
  std::vector<std::string> logged(const std::string& part) {
    std::vector<std::string> out;
    for (auto& r : host->records().of("log"))
      if (auto line = r.get<std::string>(); line.find(part) != std::string::npos) out.push_back(line);
    return out;
  }
  PreferenceStore& prefs() { return host->prefs(); }

  // Declared before the host, so it is destroyed after it and the folder is still there while the
  // game shuts down.
  TempFolder temp;
  std::unique_ptr<GameHost> host;
};

TEST_F(MenuScenesTest, EveryMenuSceneLoadsWithoutALoaderError) {
  start();
  frames(1);
  ASSERT_EQ(active(), "LOADING");
  for (const char* name : {"startup", "Title", "ClearedTitle", "DebugTitle", "TitleModeSelect", "Manual", "Settings",
                           "SaveDelete", "Continue", "ContinueAds", "GameoverContinue", "GameoverContinueAds",
                           "gameover", "Stage1", "TitleEditDataSelect", "CourseMakePlay", "CourseMakePlayOnline"}) {
    SCOPED_TRACE(name);
    host->world().scenes().load(name);
    // Two frames are enough for the load to take effect, and few enough that screens which move on
    // by themselves, such as Stage1 after about 0.1 s, are still there.
    frames(2);
    EXPECT_EQ(active(), name);
  }
  // Comparing with an empty list instead of a count makes a failure print the offending lines.
  EXPECT_EQ(logged("cannot be loaded"), std::vector<std::string>{});
  EXPECT_EQ(logged("interface call"), std::vector<std::string>{});
}

// Walks each menu as a graph: controls are the nodes and arrow keys the edges. What can be reached
// from the first focus must be exactly the set of active controls that can be used.
TEST_F(MenuScenesTest, EachMenuOpensWithAFocusFromWhichTheArrowsReachEveryControl) {
  start();
  frames(1);
  struct Case { const char* scene; const char* first; };
  const Case cases[] = {{"Title", "Story"}, {"ClearedTitle", "Story"}, {"DebugTitle", "Story"},
                        {"TitleModeSelect", "Easy"}, {"Manual", "Back"}, {"Settings", "SchemeButton"},
                        {"SaveDelete", "TitleButton"}, {"Continue", "Resume"}, {"ContinueAds", "Resume"},
                        {"GameoverContinue", "Retry"}, {"GameoverContinueAds", "Retry"}, {"TitleEditDataSelect", "Slot1"},
                        {"gameover", "Next"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    host->world().scenes().load(c.scene);
    frames(2);
    ASSERT_EQ(active(), c.scene);
    EXPECT_EQ(focused(), c.first);

    std::vector<std::string> all;
    host->world().forEach([&](Entity& e) {
      if (auto* s = e.get<Selectable>(); s && e.active() && s->interactable) all.push_back(e.name());
    });
    // Every control the arrows lead to from the first, trying each arrow from each one found.
    std::vector<std::string> reached{focused()};
    // The list grows while it is walked, so the loop goes by index; an iterator could be
    // invalidated by push_back. It ends once no arrow leads to a new name.
    for (size_t i = 0; i < reached.size(); ++i)
      for (const char* arrow : {"Up", "Down", "Left", "Right"}) {
        // The arrow before may have moved the focus, so it is put back on the control being tried
        // before each tap.
        host->ui().focus(host->world().find(reached[i])->get<Selectable>());
        tap(arrow);
        if (std::find(reached.begin(), reached.end(), focused()) == reached.end()) reached.push_back(focused());
      }
    std::sort(all.begin(), all.end());
    std::sort(reached.begin(), reached.end());
    // Equality works both ways: no control is out of reach, and the arrows never land on one that
    // is hidden or disabled.
    EXPECT_EQ(reached, all);
  }
  EXPECT_EQ(active(), "gameover") << "looking around pressed nothing";
}

// The moments checked are 1.2, 1.4, 6.2 and 6.5 s, just before and after the two changes at about
// 1.3 and 6.3 s.
TEST_F(MenuScenesTest, FromAFreshDataFolderTheGameReachesTheTitleByItself) {
  start();
  seconds(1.2);
  EXPECT_EQ(active(), "LOADING");
  EXPECT_FALSE(active("JoyConPanel")) << "no Joy-Con, no question";
  seconds(0.2);
  EXPECT_EQ(active(), "startup");
  seconds(4.8);
  EXPECT_EQ(active(), "startup");
  seconds(0.3);
  EXPECT_EQ(active(), "Title");
  EXPECT_EQ(focused(), "Story") << "Enter works at once";
  EXPECT_EQ(textOf("PlayerName"), "Your name: Zop");
  EXPECT_EQ(textOf("Version"), "ver" + BuildSettings::get(host->assets()).version);
}

// All cases share one boot, and each counts its keys from Story. The way back must therefore end
// with the focus on Story, or the next case would press another button.
TEST_F(MenuScenesTest, KeysAloneReachEveryTitleButtonsScreenAndComeBack) {
  bootToTitle();
  struct Case {
    std::vector<std::string> there;
    const char* arrives;
    const char* focus;             // what has the focus on arrival
    std::vector<std::string> back; // the way back to the title, focus on its first button again
  };
  const Case cases[] = {
      {{"Return"}, "TitleModeSelect", "Easy", {"Escape"}},
      {{"Down", "Down", "Down", "Down", "Return"}, "Manual", "Back", {"Escape"}},
      {{"Down", "Down", "Down", "Down", "Right", "Return"}, "Settings", "SchemeButton", {"Escape"}},
      {{"Down", "Down", "Down", "Down", "Left", "Return"}, "Continue", "Resume", {"Escape"}},
      {{"Down", "Return"}, "TitleEndlessSelect", "Stage1", {"Escape"}},
      {{"Down", "Down", "Return"}, "TitleEditDataSelect", "Slot1", {"Escape"}},
      {{"Down", "Down", "Down", "Return"}, "TitleOnlineEditDataSelect", "OrderButton", {"Escape"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrives + std::string(" by ") + std::to_string(c.there.size()) + " keys");
    keys(c.there);
    EXPECT_EQ(active(), c.arrives);
    EXPECT_EQ(focused(), c.focus);
    keys(c.back);
    EXPECT_EQ(active(), "Title");
    EXPECT_EQ(focused(), "Story");
  }
  EXPECT_EQ(logged("does not exist").size(), 0u);
  // L11 is the continue point of a fresh folder, so it would differ if the visit to the continue
  // screen had stored anything.
  EXPECT_EQ(scene(prefs()), "L11") << "coming back from the continue screen stored nothing";
}

TEST_F(MenuScenesTest, EachDifficultyButtonStartsARunOnItsDifficulty) {
  bootToTitle();
  tap("Return");
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    ASSERT_EQ(active(), "TitleModeSelect");
    // Easy has the focus on arrival, so the number of Down presses is the difficulty: none for 0,
    // three for 3.
    keys(std::vector<std::string>(static_cast<size_t>(d), "Down"));
    tap("Return");
    EXPECT_EQ(level(prefs()), d);
    EXPECT_EQ(CallStage1Script::level, d);
    EXPECT_EQ(coin(prefs()), 30);
    frames(2);
    EXPECT_EQ(active(), "Level1") << "the first act of the story";
    // Loading the screen anew puts the focus back on Easy, so the next count starts from the top.
    host->world().scenes().load("TitleModeSelect");
    frames(2);
  }
}

TEST_F(MenuScenesTest, TheSettingsControlsReachTheirComponents) {
  bootToTitle();
  host->world().scenes().load("Settings");
  frames(2);
  EXPECT_EQ(textOf("SchemeButton"), "Keyboard");
  tap("Return");
  EXPECT_EQ(softKey(prefs()), 1);
  EXPECT_EQ(textOf("SchemeButton"), "Software Key");

  click("VsyncButton");
  // The stored value runs against the label: 1 is the state shown as OFF.
  EXPECT_EQ(vSync(prefs()), 1);
  EXPECT_EQ(textOf("VsyncButton"), "Vsync:OFF");

  click("Size16_9_L");
  EXPECT_EQ(screenPreset(prefs()), 3);
  EXPECT_EQ(host->display().resolution(), (PixelSize{960, 540}));
  click("FullScreen");
  EXPECT_EQ(fullScreen(prefs()), 1);
  EXPECT_TRUE(host->display().fullScreen());

  auto* field = host->world().findAny("NameField")->get<Selectable>();
  host->ui().focus(field);
  // The first Return opens the field for typing and the second closes it and stores the name. The
  // frame between lets the typed text arrive before it is stored.
  tap("Return");
  host->input().typeText("ゾップ");
  frames(1);
  tap("Return");
  EXPECT_EQ(playerName(prefs()), "ゾップ");
  EXPECT_EQ(textOf("NameShown"), "Your name: ゾップ");

  tap("Escape");
  EXPECT_EQ(active(), "Title");
}

TEST_F(MenuScenesTest, SaveDeletionAsksFirstThenErasesAndLeadsBackToTheTitle) {
  bootToTitle();
  // A name other than the default makes the erasure visible: it must go from Mika back to Zop.
  setPlayerName(prefs(), "Mika");
  host->world().scenes().load("Settings");
  frames(2);
  click("DeleteButton");
  EXPECT_TRUE(active("ConfirmDelete"));
  EXPECT_FALSE(active("Content")) << "nothing behind the question can be reached";
  EXPECT_EQ(focused(), "KeepButton") << "the safe answer has the focus";

  // With the question open, Escape closes the question and not the settings screen.
  tap("Escape");
  EXPECT_EQ(active(), "Settings");
  EXPECT_FALSE(active("ConfirmDelete"));
  EXPECT_EQ(focused(), "DeleteButton");
  EXPECT_EQ(playerName(prefs()), "Mika");

  tap("Return");
  // Return on DeleteButton has asked again with KeepButton in focus; Left moves to the other
  // answer and Return takes it.
  keys({"Left", "Return"});
  EXPECT_EQ(active(), "SaveDelete");
  EXPECT_EQ(playerName(prefs()), "Zop");
  // The log covers the whole run, so one line also shows that the cancelled question deleted
  // nothing.
  EXPECT_EQ(logged("Delete").size(), 1u);
  EXPECT_EQ(focused(), "TitleButton");
  seconds(5.1);
  EXPECT_EQ(active(), "Title");
}

TEST_F(MenuScenesTest, TheContinueScreensLeaveForTheTitleStoringNothing) {
  bootToTitle();
  setScene(prefs(), "L13");
  setLevel(prefs(), 2);
  for (const char* name : {"Continue", "ContinueAds", "GameoverContinue", "GameoverContinueAds"}) {
    SCOPED_TRACE(name);
    // The level is static and the screen before may have set it to 2, so it is cleared each time
    // to show that this screen restores it.
    CallStage1Script::level = 0;
    host->world().scenes().load(name);
    frames(2);
    EXPECT_TRUE(active("Stage")) << "a resumed run gets its difficulty back";
    // Tests for names that begin with Continue, which takes in Continue and ContinueAds and leaves
    // out the two game-over screens.
    if (std::string(name).rfind("Continue", 0) == 0) {
      EXPECT_EQ(CallStage1Script::level, 2);
    }
    tap("Escape");
    EXPECT_EQ(active(), "Title");
    EXPECT_EQ(scene(prefs()), "L13");
  }
}

TEST_F(MenuScenesTest, AStoredContinuePointLeadsFromTheBootToTheContinueScreen) {
  {
    // Written and flushed in a scope of its own, so the store is on disk and closed before the
    // game opens the same file.
    PreferenceStore store(temp.path() / std::string(kPreferenceFileName));
    setScene(store, "L13");
    ASSERT_TRUE(store.flush());
  }
  start();
  // With a fresh folder the game would still be in startup at 4.5 s, so arriving here already
  // shows that the stored point changed the route.
  seconds(4.5);
  EXPECT_EQ(active(), "Continue");
  EXPECT_EQ(focused(), "Resume");
}

TEST_F(MenuScenesTest, GameOverLeadsOnWithEnterOrByItself) {
  struct Case { const char* how; bool enter; double wait; };
  // The Enter case gets 0.1 s, far too short for the screen to leave by itself, so there it must
  // be the key that moves on.
  for (const Case& c : {Case{"Enter", true, 0.1}, Case{"waiting", false, 19.1}}) {
    SCOPED_TRACE(c.how);
    start("gameover");
    frames(1);
    EXPECT_EQ(focused(), "Next");
    if (c.enter) tap("Return");
    seconds(c.wait);
    EXPECT_EQ(active(), "GameoverContinue");
    EXPECT_EQ(focused(), "Retry");
  }
}

TEST_F(MenuScenesTest, Stage1LeadsOnToTheFirstAct) {
  start("Stage1");
  // 0.1 s is 6 frames at 60 a second: after 5 the scene is still there, after 8 it has gone.
  frames(5);
  EXPECT_EQ(active(), "Stage1");
  frames(3);
  EXPECT_EQ(active(), "Level1") << "after about 0.1 s";
}

TEST_F(MenuScenesTest, TheJoyConQuestionIsAnsweredWithKeys) {
  struct Case { std::vector<std::string> answer; int scheme; };
  // Keeping the controls first: both runs share the data folder.
  for (const Case& c : {Case{{"Right", "Return"}, 0}, Case{{"Return"}, 2}}) {
    SCOPED_TRACE(c.scheme);
    start();
    // Connected before the first frame, so the boot already sees it. 1.2 s is just short of the
    // moment when a boot without a Joy-Con moves on.
    host->input().joyCons().connect(5, JoyConSide::Right);
    seconds(1.2);
    ASSERT_TRUE(active("JoyConPanel"));
    EXPECT_EQ(focused(), "UseJoyCon");
    keys(c.answer);
    EXPECT_EQ(active(), "startup");
    EXPECT_EQ(softKey(prefs()), c.scheme);
  }
}

}  // namespace
}  // namespace zop::test
