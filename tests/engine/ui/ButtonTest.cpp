#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/engine/render/PresentationHost.h"
#include "tests/support/Probe.h"

namespace zop::test {
namespace {

// The UiButtons fixture: a row of buttons 200 x 100 at y = 100, each calling a method of the
// Holder on "Target" with an argument written as text.
class ButtonTest : public PresentationHost {
 protected:
  ButtonTest() : PresentationHost("UiButtons") { frames(1); }
  Holder& target() { return *world().find("Target")->get<Holder>(); }
  void click(Vec2 canvas) {
    host->input().setPointer(canvas, true);
    frames(1);
    host->input().setPointer(canvas, false);
    frames(1);
  }
};

TEST_F(ButtonTest, ClickCallsTheNamedMethodWithEachKindOfArgument) {
  click({100, 150});
  EXPECT_EQ(target().calls, 1);
  click({400, 150});
  EXPECT_EQ(target().gotInt, 42);
  click({700, 150});
  EXPECT_FLOAT_EQ(target().gotFloat, 2.5f);
  click({1000, 150});
  EXPECT_TRUE(target().gotBool);
  click({1300, 150});
  EXPECT_EQ(target().gotString, "ゾップ");
  // No component named: every component with the method takes it.
  click({1600, 150});
  EXPECT_EQ(target().gotInt, 7);
  EXPECT_EQ(target().calls, 6);
}

TEST_F(ButtonTest, ArgumentThatDoesNotReadAsTheMethodsKindIsLoggedNotCalled) {
  click({100, 550});
  EXPECT_EQ(target().calls, 0);
  EXPECT_TRUE(logged("\"lots\" is not one"));
}

TEST_F(ButtonTest, PressingOnAButtonAndReleasingElsewhereDoesNothing) {
  host->input().setPointer({400, 150}, true);
  frames(1);
  host->input().setPointer({400, 400}, true);
  frames(1);
  host->input().setPointer({400, 400}, false);
  frames(1);
  EXPECT_EQ(target().calls, 0);
  click({250, 150});  // the gap between two buttons
  EXPECT_EQ(target().calls, 0);
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresClicksAndSubmit) {
  world().find("Int")->get<Button>()->SetInteractable(false);
  click({400, 150});
  host->ui().focus(world().find("Int")->get<Button>());
  host->ui().key(UiKey::Submit);
  frames(1);
  EXPECT_EQ(target().calls, 0);
}

TEST_F(ButtonTest, FocusMovesWithArrowsAndSubmitUsesIt) {
  // Nothing has the focus: the first arrow gives it to the first button.
  host->ui().key(UiKey::Right);
  frames(1);
  ASSERT_NE(host->ui().focused(), nullptr);
  EXPECT_EQ(host->ui().focused()->entity().name(), "Nothing");
  host->ui().key(UiKey::Right);
  frames(1);
  EXPECT_EQ(host->ui().focused()->entity().name(), "Int");
  // The same step heard twice in one frame (key and virtual axis) moves once.
  host->ui().key(UiKey::Right);
  host->input().setAxis("Horizontal", 1);
  frames(1);
  host->input().setAxis("Horizontal", 0);
  EXPECT_EQ(host->ui().focused()->entity().name(), "Float");
  host->input().setButton("Submit", true);
  frames(1);
  host->input().setButton("Submit", false);
  frames(1);
  EXPECT_FLOAT_EQ(target().gotFloat, 2.5f);
  host->ui().key(UiKey::Up);
  frames(1);
  EXPECT_EQ(host->ui().focused()->entity().name(), "BadInt");
}

TEST_F(ButtonTest, ACallWhoseTargetIsGoneIsLogged) {
  world().destroy(*world().find("Target"));
  frames(1);
  click({400, 150});
  EXPECT_TRUE(logged("target entity is gone"));
}

}  // namespace
}  // namespace zop::test
