// One-way floors with the real hero: it jumps up through a floor and lands on it; under
// anti-gravity it jumps down through a ceiling-floor and hangs under it.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "game/stage/一方通行床Script.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

class BlockOneWayTest : public PlayerStage {
 protected:
  std::string floorLayer() { return layerName(world().findAny("Floor")->layer()); }
  /// Frames until the hero has stood still for a while (landed or hanging), at most 3 s.
  void settle() {
    int still = 0;
    for (int i = 0; i < 180 && still < 10; ++i) {
      frames(1);
      still = std::abs(body().velocity().y) < 0.01f ? still + 1 : 0;
    }
  }
};

TEST_F(BlockOneWayTest, HeroJumpsUpThroughAFloorAndLandsOnIt) {
  ready({{"YOKO", false}, {"groundLayer", {"Ground", "Block"}}},
        {{{"template", "OneWayFloor"}, {"name", "Floor"}, {"position", {0, 2}}, {"scale", {6, 1}}}});
  EXPECT_EQ(floorLayer(), "Default") << "the hero is below it";
  tap("Jump");
  settle();
  EXPECT_NEAR(pos().y, 2 + 0.15625f, 0.02f) << "standing on the floor's top";
  EXPECT_EQ(floorLayer(), "Block");
  EXPECT_TRUE(hero().isGrounded);

  place({0, 0});  // back under it
  frames(2);
  EXPECT_EQ(floorLayer(), "Default");
}

TEST_F(BlockOneWayTest, FloorKeepsItsStateBetweenTheThresholds) {
  struct Case {
    float heroAbove;  // hero's y less the floor's
    const char* was;
    const char* now;
  };
  const Case cases[] = {{0.3f, "Default", "Block"},    {-0.3f, "Block", "Default"},
                        {0.2f, "Default", "Default"},  {0.2f, "Block", "Block"},
                        {-0.2f, "Block", "Block"},     {-0.2f, "Default", "Default"}};
  ready({{"YOKO", false}},
        {{{"template", "OneWayFloor"}, {"name", "Floor"}, {"position", {20, 2}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heroAbove << " from " << c.was);
    Entity& floor = *world().findAny("Floor");
    floor.setLayer(layerByName(c.was));
    // The floor follows the hero (far from it, so nothing touches).
    floor.transform().setPosition(Vec3{20, pos().y - c.heroAbove, 0});
    frames(1);
    EXPECT_EQ(floorLayer(), c.now);
  }
}

TEST_F(BlockOneWayTest, UpsideDownHeroJumpsDownThroughACeilingFloorAndHangsUnderIt) {
  json zone = box("Up", "antiGravity", "Water", {0, 4}, {10, 12}, true);
  json roof = box("Roof", "Untagged", "Ground", {0, 7.5f}, {20, 1}, false);
  ready({{"YOKO", false}, {"TATE", false}, {"groundLayer", {"Ground", "Block"}}},
        {zone, roof, {{"template", "OneWayCeiling"}, {"name", "Floor"}, {"position", {0, 4}}, {"scale", {6, 1}}}});
  settle();
  ASSERT_TRUE(hero().反重力);
  EXPECT_NEAR(pos().y, 4 - 0.15625f, 0.02f) << "fell up from the ground below and hangs under the floor";
  EXPECT_EQ(floorLayer(), "Block");
  place({0, 6.9f});
  settle();
  ASSERT_NEAR(pos().y, 7, 0.05f) << "hanging from the roof";
  EXPECT_EQ(floorLayer(), "Default") << "the hero is above it";
  tap("Jump");  // downwards, under anti-gravity
  settle();
  EXPECT_NEAR(pos().y, 4 - 0.15625f, 0.02f) << "hanging under the floor";
  EXPECT_EQ(floorLayer(), "Block");
  EXPECT_TRUE(hero().isGrounded);
}

TEST_F(BlockOneWayTest, FloorWhoseHeroIsGoneStaysAsItWas) {
  ready({{"YOKO", false}}, {{{"template", "OneWayFloor"}, {"name", "Floor"}, {"position", {0, -3}}}});
  ASSERT_EQ(floorLayer(), "Block");
  world().destroy(heroEntity());
  frames(3);
  EXPECT_EQ(floorLayer(), "Block");
  EXPECT_NEAR(component<一方通行床Script>("Floor").playerposition, 3, 0.05f) << "the last value stays";
}

}  // namespace
}  // namespace zop::test
