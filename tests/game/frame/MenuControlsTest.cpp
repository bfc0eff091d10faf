// The small components the menus are built from: the back button that Esc and the pad press,
// the focus a screen opens with, the pointer beside the focused control, the star bars and the
// way back to the title the player came from.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"
#include "game/frame/BackToTitle.h"
#include "game/frame/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// A screen whose back button leads to "Left". Its opener hides the screen's controls and shows a
// panel whose own back button only closes the panel again; below them, a text field. The panel
// comes first, so the screen's back button, shown again by the panel's, updates after it.
const char* kScreen = R"([
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Panel","active":false,"components":[{"type":"Panel"}],"children":[
      {"name":"Close","components":[{"type":"Rect","fields":{"position":[400,0],"size":[200,80]}},
        {"type":"Button","fields":{"target":"Panel","component":"Panel","method":"Hide",
          "onClick":[{"target":"Content","component":"Panel","method":"Show"},
                     {"target":"Open","component":"MenuFocus","method":"Focus"}]}},
        {"type":"BackButton"},{"type":"MenuFocus"}]}]},
    {"name":"Content","components":[{"type":"Panel"}],"children":[
      {"name":"Back","components":[{"type":"Rect","fields":{"position":[-600,300],"size":[200,80]}},
        {"type":"Button","fields":{"target":"Back","component":"CallSceneDebugButton","method":"StringArgFunction",
          "arg":"Left"}},
        {"type":"CallSceneDebugButton"},{"type":"BackButton"}]},
      {"name":"Open","components":[{"type":"Rect","fields":{"position":[0,0],"size":[300,80]}},
        {"type":"Button","fields":{"target":"Panel","component":"Panel","method":"Show",
          "onClick":[{"target":"Content","component":"Panel","method":"Hide"}]}},
        {"type":"MenuFocus","fields":{"onOpen":false}}]}]},
    {"name":"Field","components":[{"type":"Rect","fields":{"position":[0,-200],"size":[300,80]}},
      {"type":"InputField"},{"type":"MenuFocus"}]},
    {"name":"Cursor","components":[{"type":"Rect","fields":{"size":[40,60]}},{"type":"Image"},
      {"type":"MenuCursor","fields":{"gap":10,"swing":0}}]}]}])";

// Runs the tests on kScreen, with Left as the scene its back button leads to, so that a press of
// that button shows as a change of the active scene. Field lies 200 below Open, which is why Up
// leads from one to the other. The tests look entities up with findAny where they may be hidden,
// as Panel and Close are at first.
class MenuControlsTest : public GameFixture {
 protected:
  MenuControlsTest() {
    scene("Screen", kScreen);
    rooms({"Left"});
  }
  /// A key down for one frame and up again, as a player taps it.
  void tap(const std::string& key) {
    // Press and release get a frame each so that both are noticed. Without the release, a second
    // tap of the same key would look like one long press.
    host->input().setKey(key, true);
    frames(1);
    host->input().setKey(key, false);
    frames(1);
  }
  // Gives the entity and not the control, so that tests can compare it with what findAny returns;
  // null when nothing has the focus.
  Entity* focusedEntity() {
    Selectable* s = host->ui().focused();
    return s ? &s->entity() : nullptr;
  }
};

TEST_F(MenuControlsTest, EscapeAndThePadsBackButtonPressTheScreensBackButton) {
  struct Case { const char* name; bool pad; };
  for (const Case& c : {Case{"escape key", false}, Case{"pad B", true}}) {
    SCOPED_TRACE(c.name);
    // A fresh start for each device, since the pass before ended in Left.
    start("Screen");
    frames(1);
    if (c.pad) {
      // The pad has to be connected before its button can go down. The button is held for two
      // frames, as many as tap takes, so both devices get the same time to change the scene.
      host->input().connectPad(1);
      host->input().setPadButton(1, 1, true);
      frames(2);
    } else {
      tap("Escape");
    }
    EXPECT_EQ(active(), "Left");
  }
}

TEST_F(MenuControlsTest, AnOpenPanelsBackButtonAnswersAndTheHiddenScreensStaysQuiet) {
  start("Screen");
  frames(1);
  EXPECT_EQ(focusedEntity(), world().findAny("Field")) << "the screen opens with its focus";
  // Open has a MenuFocus of its own, but with onOpen off it leaves the opening focus to Field and
  // takes it only through the arrows or a call of Focus.
  tap("Up");
  ASSERT_EQ(focusedEntity(), world().findAny("Open"));
  // Open's click shows Panel and hides Content, and the screen's back button goes with Content.
  // Close then takes the focus through its MenuFocus as the panel appears.
  tap("Return");
  ASSERT_TRUE(world().findAny("Panel")->active());
  EXPECT_EQ(focusedEntity(), world().findAny("Close")) << "the panel takes the focus";

  // Esc presses Close, which hides Panel, shows Content and focuses Open. Back is visible again
  // within that same frame and updates after Close, so this also checks that one press of Esc is
  // not answered twice.
  tap("Escape");
  ASSERT_EQ(active(), "Screen") << "the screen's back button is hidden behind the panel";
  EXPECT_FALSE(world().findAny("Panel")->active()) << "Esc closed the panel";
  EXPECT_EQ(focusedEntity(), world().findAny("Open")) << "the focus went back to the opener";

  // A new press, with Content showing again, so this time it reaches Back and leaves the screen.
  tap("Escape");
  EXPECT_EQ(active(), "Left");
}

TEST_F(MenuControlsTest, EscapeWhileTypingOnlyEndsTheTyping) {
  start("Screen");
  frames(1);
  auto* field = world().findAny("Field")->get<InputField>();
  ASSERT_EQ(focusedEntity(), &field->entity());
  // Return on a focused field starts the typing. From then on the field takes Esc first, and the
  // screen's back button gets it only once the typing has ended.
  tap("Return");
  ASSERT_TRUE(field->editing());
  tap("Escape");
  EXPECT_FALSE(field->editing());
  EXPECT_EQ(active(), "Screen") << "the first Esc belonged to the field";
  tap("Escape");
  EXPECT_EQ(active(), "Left");
}

TEST_F(MenuControlsTest, TheFocusSkipsAControlThatCannotBeUsed) {
  start("Screen");
  frames(1);
  // Field already has the focus from the opening. It is cleared first, so that a null afterwards
  // can only mean that Focus passed the disabled control over.
  host->ui().focus(nullptr);
  world().findAny("Field")->get<Selectable>()->interactable = false;
  world().call(*world().findAny("Field")->get("MenuFocus"), "Focus");
  EXPECT_EQ(host->ui().focused(), nullptr);
}

TEST_F(MenuControlsTest, ThePointerSitsLeftOfTheFocusedControlAndHidesWithoutOne) {
  start("Screen");
  frames(2);
  Entity& cursor = *world().findAny("Cursor");
  // kScreen sets the pointer's swing to 0, so it stands still and can be measured, and its gap to
  // 10. With a control whose left edge is at x = 100, the pointer's right edge must be at 90, at
  // the same height as the control's centre.
  auto check = [&](const char* control) {
    SCOPED_TRACE(control);
    CanvasRect target = host->ui().rectOf(*world().findAny(control));
    CanvasRect at = host->ui().rectOf(cursor);
    EXPECT_TRUE(cursor.get<Image>()->enabled);
    EXPECT_NEAR(at.x + at.w, target.x - 10, 0.01) << "its tip is the gap away from the control";
    EXPECT_NEAR(at.centre().y, target.centre().y, 0.01);
  };
  check("Field");
  tap("Up");
  check("Open");
  // Without a focused control only the pointer's image is switched off; its entity stays, which
  // lets it come back with the next focus.
  host->ui().focus(nullptr);
  frames(1);
  EXPECT_FALSE(cursor.get<Image>()->enabled);
}

TEST_F(MenuControlsTest, StarBarsShowOneStarPerClearUpToTheStripsTen) {
  scene("Stars", R"([
    {"name":"Counter","components":[{"type":"クリア回数星表示","fields":{"e":"Bar"}}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Bar","components":[{"type":"Rect","fields":{"size":[0,50]}}],"children":[
        {"name":"Strip","components":[{"type":"Rect","fields":{"size":[500,42]}},{"type":"Image"},
          {"type":"StarStrip"}]}]}]}])");
  start("Stars");
  struct Case { int clears; float shown; };
  // The counter makes Bar 50 wide per clear, and Strip, 500 wide, shows that share of its image: 3
  // clears are 150 of 500, or 0.3. Ten clears fill it, and 14 must stay at 1.
  for (const Case& c : {Case{0, 0}, Case{1, 0.1f}, Case{3, 0.3f}, Case{10, 1}, Case{14, 1}}) {
    SCOPED_TRACE(c.clears);
    savekeys::setModeStars(prefs(), 0, c.clears);
    world().scenes().load("Stars");
    frames(2);
    EXPECT_NEAR(world().findAny("Strip")->get<Image>()->fillAmount, c.shown, 1e-4);
  }
}

TEST_F(MenuControlsTest, BackToTitleLeadsToTheTitleLastShown) {
  scene("Menu", R"([{"name":"Back","components":[{"type":"BackToTitle"}]}])");
  for (const char* t : {"Title", "ClearedTitle", "DebugTitle"})
    scene(t, R"([{"name":"Home","components":[{"type":"BackToTitle","fields":{"here":true}}]}])");

  struct Case { const char* seen; const char* expected; };
  // The null case starts right in Menu, so no title has been shown and Title is the answer. The
  // others start in a title whose BackToTitle has here set, go on to Menu, and must come back to
  // that same title: ClearedTitle, Menu, ClearedTitle.
  for (const Case& c : {Case{nullptr, "Title"}, Case{"ClearedTitle", "ClearedTitle"}, Case{"DebugTitle", "DebugTitle"},
                        Case{"Title", "Title"}}) {
    SCOPED_TRACE(c.seen ? c.seen : "no title yet");
    start(c.seen ? c.seen : "Menu");
    frames(1);
    if (c.seen) {
      world().scenes().load("Menu");
      frames(1);
    }
    world().call(*world().find("Back")->get("BackToTitle"), "StringArgFunction");
    frames(1);
    EXPECT_EQ(active(), c.expected);
  }
}

}  // namespace
}  // namespace zop::test
