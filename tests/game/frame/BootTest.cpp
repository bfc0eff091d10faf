/*
 * Steps a small two-scene game frame by frame to see when LOADING gives way to startup, and what
 * holds it back. The fixture registers both scenes with JoyConM and Panel wired to
 * CallstartupScript. Each test then starts LOADING, and the Joy-Con tests connect theirs before
 * the first frame runs. The outcome is read from the active scene, the panel and the stored
 * SoftKey.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/JoyCon.h"
#include "game/frame/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

class BootTest : public GameFixture {
 protected:
  BootTest() {
    scene("LOADING", R"([
      {"name":"Boot","components":[{"type":"CallstartupScript","fields":{"JoyConM":"JoyConM","joyconPanel":"Panel",
        "joyconManager":"JoyConM"}}]},
      {"name":"JoyConM","active":false,"components":[{"type":"JoyConManager"}]},
      {"name":"Panel"}])");
    scene("startup", R"([{"name":"Router"}])");
  }
};

TEST_F(BootTest, WithoutARightJoyConTheLoadStartsAfterAboutOnePointThreeSeconds) {
  start("LOADING");
  frames(1);
  EXPECT_FALSE(world().findAny("Panel")->active()) << "the question is hidden at first";
  EXPECT_FALSE(host->input().joyCons().searching());
  frames(31);  // 0.5 s after the start
  EXPECT_TRUE(host->input().joyCons().searching()) << "the manager woke up";
  // The first frame adds no time here: 31 + 46 = 77 frames at 60 a second are 1.28 s.
  frames(46);  // 1.28 s
  EXPECT_EQ(active(), "LOADING");
  frames(4);   // 1.35 s: 0.5 + 0.5 + 0.3, and the load ended on its frame
  EXPECT_EQ(active(), "startup");
  EXPECT_FALSE(prefs().has("SoftKey")) << "the scheme is left as stored";
}

TEST_F(BootTest, ARightJoyConAsksAndAcceptingSetsTheScheme) {
  start("LOADING");
  host->input().joyCons().connect(7, JoyConSide::Right);
  // Longer than the 1.35 s a boot takes without a right Joy-Con, so still being in LOADING shows
  // that the question holds the load.
  seconds(2);
  EXPECT_EQ(active(), "LOADING") << "waits for the player's answer";
  EXPECT_TRUE(world().findAny("Panel")->active());
  world().call(*world().find("Boot")->get("CallstartupScript"), "CallandJoyconON");
  frames(1);
  EXPECT_EQ(softKey(prefs()), 2);
  EXPECT_EQ(active(), "startup");
}

TEST_F(BootTest, ALeftJoyConAloneAsksNothing) {
  start("LOADING");
  host->input().joyCons().connect(3, JoyConSide::Left);
  seconds(1.4);
  EXPECT_EQ(active(), "startup");
}

}  // namespace
}  // namespace zop::test
