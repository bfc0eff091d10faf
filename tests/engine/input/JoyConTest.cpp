/*
 * Checks the Joy-Con part of the input without any device: connections, buttons, accelerometer and
 * rumble. Calls on joy stand in for the hardware, and in.beginFrame() settles its buttons together
 * with the rest of the input. Rumble runs the other way, from the game to both the records and an
 * output callback, and the two must carry the same limited values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Records.h"

namespace zop::test {
namespace {

class JoyConTest : public ::testing::Test {
 protected:
  // Gives the input the place where rumble is recorded, which the rumble test reads back.
  JoyConTest() { in.setRecords(&records); }
  Records records;
  Input in;
  // Refers into in, so it has to be declared after it.
  JoyCons& joy = in.joyCons();
};

TEST_F(JoyConTest, ConnectedJoyConsKeepTheirSideAndOrder) {
  int searches = 0;
  joy.setSearchStart([&] { ++searches; });
  joy.startSearching();
  // A second start while the search is on must not call the callback again.
  joy.startSearching();
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(joy.firstRight(), nullptr);
  joy.connect(4, JoyConSide::Left);
  EXPECT_EQ(joy.firstRight(), nullptr) << "a left one is no right one";
  joy.connect(9, JoyConSide::Right);
  joy.connect(2, JoyConSide::Right);
  auto list = joy.connected();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0]->isLeft());
  EXPECT_EQ(list[1]->side(), JoyConSide::Right);
  // First means first connected, not lowest id: 9 came before 2. Once 9 is gone, 2 moves up.
  EXPECT_EQ(joy.firstRight()->id(), 9);
  joy.disconnect(9);
  EXPECT_EQ(joy.firstRight()->id(), 2);
  joy.disconnect(2);
  // An id that was never connected is ignored.
  joy.disconnect(77);
  EXPECT_EQ(joy.firstRight(), nullptr);
}

TEST_F(JoyConTest, ButtonsArePressedForOneFramePerJoyCon) {
  joy.connect(1, JoyConSide::Right);
  joy.connect(2, JoyConSide::Right);
  joy.setButton(1, JoyConButton::DpadUp, true);
  in.beginFrame();
  EXPECT_TRUE(joy.find(1)->pressed(JoyConButton::DpadUp));
  EXPECT_FALSE(joy.find(1)->pressed(JoyConButton::Shoulder2));
  EXPECT_FALSE(joy.find(2)->pressed(JoyConButton::DpadUp)) << "the other Joy-Con";
  in.beginFrame();
  EXPECT_FALSE(joy.find(1)->pressed(JoyConButton::DpadUp));
  EXPECT_TRUE(joy.find(1)->held(JoyConButton::DpadUp));
  joy.setButton(1, JoyConButton::DpadUp, false);
  joy.setButton(2, JoyConButton::Shoulder2, true);  // down and up before the frame
  joy.setButton(2, JoyConButton::Shoulder2, false);
  in.beginFrame();
  EXPECT_TRUE(joy.find(1)->released(JoyConButton::DpadUp));
  // Held down for less than a frame, the button still counts as pressed in the next one and is no
  // longer pressed in the frame after.
  EXPECT_TRUE(joy.find(2)->pressed(JoyConButton::Shoulder2));
  in.beginFrame();
  EXPECT_FALSE(joy.find(2)->pressed(JoyConButton::Shoulder2));
  joy.setButton(5, JoyConButton::DpadUp, true);  // not connected: nothing
}

TEST_F(JoyConTest, AccelerometerInG) {
  joy.connect(1, JoyConSide::Right);
  joy.setAccelerometer(1, {0.1f, -0.3f, 1});
  EXPECT_EQ(joy.find(1)->accelerometer(), (Vec3{0.1f, -0.3f, 1}));
  joy.setAccelerometer(1, {INFINITY, 0, 0});
  // A value that isn't finite refuses the whole reading and keeps the last good one.
  EXPECT_EQ(joy.find(1)->accelerometer(), (Vec3{0.1f, -0.3f, 1}));
}

TEST_F(JoyConTest, RumbleIsRecordedAndSentWithItsValuesKeptInRange) {
  JoyCon& right = joy.connect(3, JoyConSide::Right);
  std::vector<std::tuple<int, float, float, float, int>> sent;
  joy.setRumbleOutput([&](int id, float lo, float hi, float amp, int ms) { sent.emplace_back(id, lo, hi, amp, ms); });
  struct Case { float lo, hi, amp; int ms; float wantAmp; int wantMs; };
  // The last two rows leave the range: amplitude 3 becomes 1, -5 ms becomes 0, an amplitude that
  // is not a number becomes 0 and 99999 ms becomes 10000. The frequencies pass through unchanged.
  const Case cases[] = {
      {100, 200, 0.5f, 50, 0.5f, 50}, {300, 500, 0.6f, 50, 0.6f, 50}, {200, 300, 0.4f, 30, 0.4f, 30},
      {50, 200, 0.6f, 100, 0.6f, 100}, {50, 200, 3, -5, 1, 0},         {50, 200, std::nanf(""), 99999, 0, 10000},
  };
  for (const Case& c : cases) right.rumble(c.lo, c.hi, c.amp, c.ms);
  auto recs = records.of("rumble");
  // The sizes are asserted first because the loop below indexes both lists by case.
  ASSERT_EQ(recs.size(), std::size(cases));
  ASSERT_EQ(sent.size(), std::size(cases));
  for (size_t i = 0; i < recs.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(recs[i]["joycon"], 3);
    EXPECT_EQ(recs[i]["side"], "right");
    // JSON keeps numbers as double, so they are read back as float to compare equal to the float
    // that went in.
    EXPECT_EQ(recs[i]["low"].get<float>(), c.lo);
    EXPECT_EQ(recs[i]["high"].get<float>(), c.hi);
    EXPECT_FLOAT_EQ(recs[i]["amplitude"].get<float>(), c.wantAmp) << i;
    EXPECT_EQ(recs[i]["ms"], c.wantMs) << i;
    EXPECT_EQ(sent[i], std::make_tuple(3, c.lo, c.hi, c.wantAmp, c.wantMs));
  }
}

TEST(JoyConButtonNames, EveryButtonHasANameThatReadsBack) {
  // Runs up to Count, so a button added before it is covered without touching the test.
  for (int i = 0; i < static_cast<int>(JoyConButton::Count); ++i) {
    auto b = static_cast<JoyConButton>(i);
    JoyConButton back;
    // Asserted, because back has no value to compare if the name isn't found.
    ASSERT_TRUE(joyConButtonFromName(joyConButtonName(b), back)) << i;
    EXPECT_EQ(back, b);
  }
  JoyConButton out;
  EXPECT_FALSE(joyConButtonFromName("dpad_diagonal", out));
}

}  // namespace
}  // namespace zop::test
