// Red and blue blocks take turns: red starts passable, blue solid, and each warns as it turns
// passable.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/render/Sprite.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Builds a stage from JSON, lets simulated time run, then reads each block's layer, sprite colour
// and recorded sounds. Both tests cut the switching period to 1 s so that several turns fit in a
// few seconds. Sound is judged from the host's audio records, which add up from the start of the
// run.
class BlockColourTest : public GameFixture {
 protected:
  void SetUp() override {
    scene("Stage", R"([
      {"template":"RedBlock","name":"Red","overrides":{"ColorblockScript.changetime":1}},
      {"template":"BlueBlock","name":"Blue","position":[2,0],"overrides":{"ColorblockScript.changetime":1}}
    ])");
    start("Stage");
  }
  std::string layer(const char* name) { return layerName(world().findAny(name)->layer()); }
  Color colour(const char* name) { return component<Sprite>(name).color; }
  // Adds one for each record that is both a one-shot and the blocksign clip, so other sounds do
  // not count.
  int signs() {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == "blocksign";
    return n;
  }
};

TEST_F(BlockColourTest, RedAndBlueAreAlwaysInOppositePhases) {
  const Color passable{1, 1, 1, 0.2f}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  struct Case {
    double at;
    bool redSolid;
    int signs;  // warnings so far, from both blocks
  };
  // Samples fall mid-phase, half a second from each turn, so a frame of drift cannot change the
  // result. At 1.5 s red has turned solid and blue passable, which adds blue's warning to red's:
  // 2.
  const Case cases[] = {{0.5, false, 1}, {1.5, true, 2}, {2.5, false, 3}, {3.5, true, 4}};
  double now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
    // The table holds absolute times but seconds() takes a duration: from 0.5 to 1.5 it runs 1 s.
    seconds(c.at - now);
    now = c.at;
    EXPECT_EQ(layer("Red"), c.redSolid ? "Ground" : "UI");
    EXPECT_EQ(layer("Blue"), c.redSolid ? "UI" : "Ground");
    EXPECT_EQ(colour("Red"), c.redSolid ? red : passable);
    EXPECT_EQ(colour("Blue"), c.redSolid ? passable : blue);
    EXPECT_EQ(signs(), c.signs);
  }
}

TEST_F(BlockColourTest, SilentBlocksGiveNoWarning) {
  host.reset();
  scene("Stage", R"([{"template":"RedBlock","name":"Red","overrides":{"ColorblockScript.changetime":1,
                                                                      "ColorblockScript.sound":false}}])");
  start("Stage");
  // Long enough for red to turn passable a second time, so a warning would have had two chances to
  // sound.
  seconds(2.5);
  EXPECT_EQ(layer("Red"), "UI");
  EXPECT_EQ(signs(), 0);
}

}  // namespace
}  // namespace zop::test
