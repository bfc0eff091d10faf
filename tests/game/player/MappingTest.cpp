/*
 * Works the button assignment screen with simulated pad, keyboard and pointer input, and checks
 * the stored button numbers, the prompt and the way out. Pad buttons and keys are held for one
 * frame and released for another, so each call is one complete press. Buttons fill jump, attack
 * and dash in turn; `nowMapping` starts at 0 and stands at 3 when all are filled, after which pad
 * buttons work the menu again.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveKeys.h"
#include "game/player/MappingController.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// The real assignment screen; "Settings" is an empty room so arriving there shows the way back.
class MappingTest : public GameFixture {
 protected:
  MappingTest() { rooms({"Settings"}); }
  void open() {
    // The pad is connected once the room has started, and one frame passes before the first press.
    start("ControllerSettings");
    host->input().connectPad(1);
    frames(1);
  }
  /// Presses pad buttons together for one frame, then lets go.
  void press(std::initializer_list<int> buttons) {
    for (int b : buttons) host->input().setPadButton(1, b, true);
    frames(1);
    for (int b : buttons) host->input().setPadButton(1, b, false);
    frames(1);
  }
  void key(const char* name) {
    host->input().setKey(name, true);
    frames(1);
    host->input().setKey(name, false);
    frames(1);
  }
  std::string prompt() { return world().findAny("Prompt")->get<Text>()->text; }
  int mapped(int slot) { return savekeys::mapped(prefs(), slot); }
  MappingController& mapping() { return component<MappingController>("Mapping"); }
};

TEST_F(MappingTest, ButtonsFillJumpAttackAndDashInTurn) {
  open();
  EXPECT_EQ(prompt(), "１：ジャンプ/泳ぐ");
  struct Step {
    int button;
    const char* prompt;
  };
  for (Step s : {Step{3, "２：攻撃"}, Step{7, "３：ダッシュ"}, Step{15, "割り当て完了！！"}}) {
    press({s.button});
    EXPECT_EQ(prompt(), s.prompt) << s.button;
  }
  EXPECT_EQ(mapped(savekeys::kMappedJump), 3);
  EXPECT_EQ(mapped(savekeys::kMappedAttack), 7);
  EXPECT_EQ(mapped(savekeys::kMappedDash), 15);

  press({5});
  EXPECT_EQ(mapping().nowMapping, 3) << "a finished assignment takes no more buttons";
  EXPECT_EQ(mapped(savekeys::kMappedDash), 15);
  EXPECT_FALSE(prefs().has("Mapped3"));
}

TEST_F(MappingTest, ButtonsPressedTogetherFillSlotsInButtonOrder) {
  open();
  // Listed as 9, 4 to show that the button number decides, not the order in which they were set.
  press({9, 4});
  EXPECT_EQ(mapped(savekeys::kMappedJump), 4);
  EXPECT_EQ(mapped(savekeys::kMappedAttack), 9);
  EXPECT_EQ(prompt(), "３：ダッシュ");
  // One slot is free for three buttons: 2 is the lowest and becomes dash, while 6 and 12 are
  // dropped.
  press({12, 2, 6});
  EXPECT_EQ(mapped(savekeys::kMappedDash), 2) << "only the free slot is filled";
  EXPECT_FALSE(prefs().has("Mapped3"));
}

TEST_F(MappingTest, ComingBackStartsOver) {
  open();
  press({8});
  // Leaving works in the middle of an assignment. After the return button 11 replaces the 8 stored
  // for jump.
  key("Escape");
  EXPECT_EQ(active(), "Settings");
  world().scenes().load("ControllerSettings");
  frames(2);
  EXPECT_EQ(mapping().nowMapping, 0);
  EXPECT_EQ(prompt(), "１：ジャンプ/泳ぐ");
  press({11});
  EXPECT_EQ(mapped(savekeys::kMappedJump), 11);
}

TEST_F(MappingTest, PadButtonsThatWorkMenusAreAssignedNotObeyed) {
  open();
  press({1});   // B is also Cancel
  press({14});  // the D-pad also moves the focus
  press({0});   // A is also Submit
  EXPECT_EQ(active(), "ControllerSettings");
  EXPECT_EQ(mapped(savekeys::kMappedJump), 1);
  EXPECT_EQ(mapped(savekeys::kMappedAttack), 14);
  EXPECT_EQ(mapped(savekeys::kMappedDash), 0);
  EXPECT_EQ(prompt(), "割り当て完了！！");
  // The same button was stored as jump at the start; with all slots filled it acts as Cancel.
  press({1});
  EXPECT_EQ(active(), "Settings") << "once done, Cancel leaves";
}

TEST_F(MappingTest, BackButtonLeadsToSettings) {
  open();
  // Press and release at one point make a click. The point must lie on the back button, so it has
  // to follow if the layout moves.
  host->input().setPointer({170, 1000}, true);
  frames(1);
  host->input().setPointer({170, 1000}, false);
  frames(2);
  EXPECT_EQ(active(), "Settings");
}

}  // namespace
}  // namespace zop::test
