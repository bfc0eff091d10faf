/*
 * Checks how raw keys, pads, touches and the pointer become named buttons, axes and touches. The
 * setters record what a device does, and beginFrame() then settles the pressed, held and released
 * states for that frame, so button tests set, call frame() and ask. Axes and acceleration are read
 * straight after the setter, without a frame. The last tests cover the bindings: a bad
 * configuration is refused whole, a good one replaces the old, and a missing or damaged file
 * leaves the built-in controls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using nlohmann::json;

// Input over the game's own input.json.
class InputTest : public ::testing::Test {
 protected:
  // Uses EXPECT because the fatal ASSERT macros can't be used in a constructor. The store is a
  // local, needed just for the load.
  InputTest() {
    AssetStore game({std::string(ZOP_FIXTURES) + "/../../assets"});
    EXPECT_TRUE(in.load(game));
  }
  void frame() { in.beginFrame(); }
  Input in;
};

TEST_F(InputTest, PressedLastsOneFrameHeldLastsReleasedLastsOneFrame) {
  in.setButton("Jump", true);
  frame();
  EXPECT_TRUE(in.pressed("Jump"));
  EXPECT_TRUE(in.held("Jump"));
  frame();
  EXPECT_FALSE(in.pressed("Jump"));
  EXPECT_TRUE(in.held("Jump"));
  in.setButton("Jump", false);
  frame();
  EXPECT_TRUE(in.released("Jump"));
  EXPECT_FALSE(in.held("Jump"));
  frame();
  EXPECT_FALSE(in.released("Jump"));
  // Down and up again between two frames: still one frame pressed.
  in.setKey("x", true);
  in.setKey("x", false);
  frame();
  EXPECT_TRUE(in.pressed("Attack"));
  // Set as "x" and asked as "X": key names match whatever their case.
  EXPECT_TRUE(in.keyPressed("X"));
  frame();
  // The release is put off by one frame, so a tap shorter than a frame still gives pressed first
  // and released after it.
  EXPECT_FALSE(in.held("Attack"));
  EXPECT_TRUE(in.released("Attack"));
}

TEST_F(InputTest, KeyboardDrivesTheButtonsADesktopPlayerExpects) {
  // Lists the full set of buttons a key may press; those in the list of all names but not in the
  // set must stay up, so an empty set means that the key is unbound.
  struct Case { const char* key; std::set<std::string> buttons; };
  const Case cases[] = {{"Z", {"Jump"}},           {"Space", {"Jump"}},       {"X", {"Attack"}},
                        {"C", {"Dash"}},           {"Left Shift", {"Dash"}},  {"right shift", {"Dash"}},
                        {"Return", {"Set", "Submit"}}, {"Keypad Enter", {"Set", "Submit"}}, {"Escape", {"Cancel"}},
                        {"F1", {}}};
  const char* all[] = {"Jump", "Attack", "Dash", "Set", "Submit", "Cancel"};
  for (const Case& c : cases) {
    in.setKey(c.key, true);
    frame();
    for (const char* b : all) EXPECT_EQ(in.pressed(b), c.buttons.count(b) == 1) << c.key << " -> " << b;
    in.setKey(c.key, false);
    // Lets the release settle, as the next key may share the button and has to give a new press.
    frame();
  }
}

TEST_F(InputTest, ButtonStaysDownWhileAnyOfItsKeysOrItsDirectSettingIs) {
  in.setKey("z", true);
  in.setKey("space", true);
  // One of two keys goes up, so the button must not simply follow the last key event.
  in.setKey("z", false);
  frame();
  EXPECT_TRUE(in.held("Jump"));
  in.setButton("Jump", true);
  in.setKey("space", false);
  frame();
  EXPECT_TRUE(in.held("Jump")) << "set directly";
  in.setButton("Jump", false);
  frame();
  EXPECT_FALSE(in.held("Jump"));
}

TEST_F(InputTest, AnyKeySeesUnboundKeysPadsTouchesAndThePointer) {
  frame();
  EXPECT_FALSE(in.anyKey());
  in.setKey("F5", true);
  frame();
  EXPECT_TRUE(in.anyKey());
  EXPECT_TRUE(in.anyKeyPressed());
  frame();
  EXPECT_TRUE(in.anyKey());
  EXPECT_FALSE(in.anyKeyPressed());
  in.setKey("F5", false);
  in.connectPad(3);
  in.setPadButton(3, 7, true);
  frame();
  EXPECT_TRUE(in.anyKeyPressed()) << "pad button 7 is the virtual button \"7\"";
  // The earlier source is let go in the same gap in which the next one starts, so each check of
  // anyKey() rests on the new source alone.
  in.setPadButton(3, 7, false);
  in.setTouch(1, {10, 10}, true);
  frame();
  EXPECT_TRUE(in.anyKey());
  in.setTouch(1, {10, 10}, false);
  in.setPointer({5, 5}, true);
  frame();
  EXPECT_TRUE(in.anyKey());
  // The pointer is still down here, so this also shows that releaseAll() reaches beyond keys.
  in.releaseAll();
  frame();
  EXPECT_FALSE(in.anyKey());
}

TEST_F(InputTest, AxesFromKeys) {
  struct Case { std::vector<const char*> keys; float horizontal, vertical; };
  const Case cases[] = {
      {{"Left"}, -1, 0}, {{"Right"}, 1, 0}, {{"Left", "Right"}, 0, 0}, {{"A"}, -1, 0}, {{"D", "Right"}, 1, 0},
      {{"Up"}, 0, 1},    {{"S"}, 0, -1},    {{"W", "Down"}, 0, 0},     {{"Up", "Left"}, -1, 1}, {{}, 0, 0},
  };
  for (const Case& c : cases) {
    for (auto* k : c.keys) in.setKey(k, true);
    // Opposite keys cancel, as Left and Right give 0, while two keys for the same side, D and
    // Right, still give 1 and not 2.
    EXPECT_EQ(in.axis("Horizontal"), c.horizontal) << c.keys.size();
    EXPECT_EQ(in.axis("Vertical"), c.vertical) << c.keys.size();
    in.releaseAll();
  }
}

TEST_F(InputTest, AxesFromAPadWithADeadZone) {
  in.connectPad(1);
  struct Case { PadAxis axis; float value; float horizontal, vertical; };
  // 0.1 lies inside the dead zone and gives 0, while 0.6 comes through as 0.6 and is not rescaled.
  // The right stick moves neither axis.
  const Case cases[] = {
      {PadAxis::LeftX, 0.6f, 0.6f, 0},  {PadAxis::LeftX, -1, -1, 0},   {PadAxis::LeftX, 0.1f, 0, 0},
      {PadAxis::LeftY, 0.8f, 0, -0.8f}, {PadAxis::LeftY, -0.5f, 0, 0.5f}, {PadAxis::RightX, 1, 0, 0},
  };
  for (const Case& c : cases) {
    in.setPadAxis(1, c.axis, c.value);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.vertical) << "stick y is down-positive; Vertical is up";
    // Centres the stick, so that a value left on one axis can't leak into the next case.
    in.setPadAxis(1, c.axis, 0);
  }
  in.setPadButton(1, 14, true);  // D-pad right
  EXPECT_EQ(in.axis("Horizontal"), 1);
  in.setKey("right", true);
  EXPECT_EQ(in.axis("Horizontal"), 1) << "keys and pad together stay within -1..1";
  in.setKey("right", false);
  in.disconnectPad(1);
  EXPECT_EQ(in.axis("Horizontal"), 0) << "an unplugged pad lets go";
}

TEST_F(InputTest, PadButtonsAreTheVirtualButtonsNamedByTheirNumbers) {
  in.connectPad(1);
  in.connectPad(2);
  for (int n = 0; n < 16; ++n) {
    // Even numbers go to pad 1 and odd ones to pad 2, since the virtual button is the same
    // whichever pad it comes from.
    in.setPadButton(n % 2 ? 2 : 1, n, true);
    frame();
    for (int m = 0; m < 16; ++m) EXPECT_EQ(in.pressed(std::to_string(m)), m == n) << n << " / " << m;
    in.setPadButton(n % 2 ? 2 : 1, n, false);
    frame();
  }
  in.setPadButton(1, 16, true);  // a paddle: no number of its own
  frame();
  EXPECT_FALSE(in.held("16"));
  in.setPadButton(1, 0, true);
  // A button number out of range and a pad that isn't connected are both ignored: "0" is held and
  // "1" is not.
  in.setPadButton(1, 99, true);
  in.setPadButton(42, 1, true);  // no such pad
  frame();
  EXPECT_TRUE(in.held("0"));
  EXPECT_FALSE(in.held("1"));
  in.disconnectPad(1);
  frame();
  // Unplugging counts as letting go, so the button gets its released frame and doesn't just
  // vanish.
  EXPECT_TRUE(in.released("0"));
}

TEST_F(InputTest, TouchesAreFingersOnlyAndBeginOnce) {
  in.setPointer({300, 300}, true);
  frame();
  EXPECT_EQ(in.touchCount(), 0) << "the mouse is not a touch";
  in.setTouch(5, {100, 200}, true);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.touch(0).began);
  EXPECT_EQ(in.touch(0).position, (Vec2{100, 200}));
  // The same id moves the finger it already has, so began is false and the new position is kept,
  // while id 6 is added behind it.
  in.setTouch(5, {110, 200}, true);
  in.setTouch(6, {900, 10}, true);
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_FALSE(in.touch(0).began);
  EXPECT_EQ(in.touch(0).position.x, 110);
  EXPECT_TRUE(in.touch(1).began);
  in.setTouch(5, {110, 200}, false);
  in.setTouch(6, {900, 10}, false);
  in.setTouch(7, {1, 1}, true);  // a tap between two frames
  in.setTouch(7, {1, 1}, false);
  frame();
  // Fingers 5 and 6 lifted before the frame and are gone, but the tap of finger 7 is kept for one
  // frame with began set, so a quick tap isn't lost.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 7);
  EXPECT_TRUE(in.touch(0).began);
  frame();
  EXPECT_EQ(in.touchCount(), 0);
  in.setTouchCount(2);
  frame();
  EXPECT_EQ(in.touchCount(), 2);
}

TEST_F(InputTest, AccelerometerIsZeroUntilFedAndIgnoresValuesThatAreNotNumbers) {
  EXPECT_EQ(in.acceleration(), Vec3{});
  in.setAcceleration({0.2f, -0.1f, -1});
  EXPECT_EQ(in.acceleration(), (Vec3{0.2f, -0.1f, -1}));
  in.setAcceleration({std::nanf(""), 0, 0});
  // One bad component refuses the whole vector; y and z are not taken over as 0 either.
  EXPECT_EQ(in.acceleration(), (Vec3{0.2f, -0.1f, -1}));
}

TEST_F(InputTest, BadBindingsAreRefusedWithTheReasonAndTheOldOnesStay) {
  // The reason is searched for inside the error text, so the wording around it may change.
  struct Case { const char* doc; const char* reason; };
  const Case cases[] = {
      {R"([])", "must be an object"},
      {R"({"buttons": {"Jump": "Z"}})", "must have a list of keys"},
      {R"({"buttons": {"Jump": ["NoSuchKey"]}})", "no key is called 'NoSuchKey'"},
      {R"({"buttons": {"Jump": [3]}})", "expected a key or pad name"},
      {R"({"buttons": {"0": ["pad 99"]}})", "no pad button is called 'pad 99'"},
      {R"({"axes": {"Horizontal": {"pad": ["leftz"]}}})", "no pad axis is called"},
      {R"({"axes": {"Horizontal": {"negative": "Left"}}})", "must be a list of keys"},
      {R"({"deadZone": 1.5})", "deadZone"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(in.configure(json::parse(c.doc), error)) << c.doc;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    in.setKey("z", true);
    // The lambda advances a frame and reads the button in one expression. The key goes up again
    // afterwards, so each round has to press Jump anew through the old bindings.
    EXPECT_TRUE([&] { frame(); return in.held("Jump"); }()) << "still bound after " << c.doc;
    in.setKey("z", false);
    frame();
  }
  std::string error;
  ASSERT_TRUE(in.configure(json::parse(R"({"buttons": {"Fire": ["pad y", "F"]}})"), error)) << error;
  in.connectPad(1);
  // The binding "pad y" is button number 3, here on a pad connected after the bindings were set.
  in.setPadButton(1, 3, true);
  frame();
  EXPECT_TRUE(in.held("Fire"));
  EXPECT_FALSE(in.held("Jump")) << "the bindings were replaced";
}

TEST(InputFileTest, DamagedOrMissingFileKeepsTheBuiltInControls) {
  std::vector<std::string> lines;
  // The observer writes to a local list, so it must be removed before the test returns.
  int id = addLogObserver([&](std::string_view l) { lines.emplace_back(l); });
  // The null entry stands for no file at all: load() then returns true, while the two damaged
  // files make it return false. The controls work in all three cases.
  const char* contents[] = {"{ not json", R"({"buttons": {"Jump": ["Nope"]}})", nullptr};
  for (const char* content : contents) {
    TempFolder dir;
    if (content) std::ofstream(dir.path() / "input.json") << content;
    Input in;
    EXPECT_EQ(in.load(AssetStore({dir.path()})), content == nullptr);
    in.setKey("space", true);
    in.beginFrame();
    EXPECT_TRUE(in.pressed("Jump"));
  }
  removeLogObserver(id);
  // One line for each damaged file and none for the missing one.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("no key is called 'Nope'; using the built-in controls"), std::string::npos) << lines[1];
}

TEST(InputFileTest, GameFileMatchesTheBuiltInControls) {
  // Compared as parsed JSON, so spacing and the order of object keys don't matter, but the order
  // inside lists does.
  json file = parseJson(readFile(std::string(ZOP_FIXTURES) + "/../../assets/input.json"), "input.json");
  EXPECT_EQ(file, Input::defaultConfig()) << "a missing file plays like the shipped one";
}

}  // namespace
}  // namespace zop::test
