// The hand-built test stage, loaded from the game's own assets: it must load clean and the
// hero must stand, walk and swim in it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class TestStageTest : public GameFixture {
 protected:
  void SetUp() override { startOwnAssets("TestStage"); }
  Entity& heroEntity() { return *world().findAny("Hero"); }
  Player& hero() { return component<Player>("Hero"); }
  Vec3 pos() { return heroEntity().transform().position(); }
  /// Moves the hero, and the camera with it: the hero is held inside the camera's view.
  void place(Vec2 p) {
    heroEntity().transform().setPosition(Vec3(p, 0));
    Transform& cam = world().findAny("Main Camera")->transform();
    cam.setPosition(Vec3(p.x, cam.position().y, cam.position().z));
  }
};

TEST_F(TestStageTest, LoadsWithEveryPartFound) {
  seconds(0.5);
  EXPECT_EQ(active(), "TestStage");
  for (auto& r : host->records().of("log"))
    EXPECT_EQ(r.get<std::string>().find("cannot be loaded"), std::string::npos) << r.get<std::string>();
  ASSERT_NE(world().findAny("Hero"), nullptr);
  EXPECT_NE(hero().camera(), nullptr) << "the map object names the scene's camera";
  EXPECT_NE(world().findAny("Ferry"), nullptr);
}

TEST_F(TestStageTest, HeroLandsOnTheGroundAtTheStart) {
  seconds(1);
  EXPECT_TRUE(hero().isGrounded);
  // The ground's top at the start is y = 4; the body's feet are at its origin.
  EXPECT_NEAR(pos().y, 4, 0.05f);
  EXPECT_NEAR(pos().x, 6, 0.05f) << "no drift without input";
}

TEST_F(TestStageTest, HorizontalAxisWalksRight) {
  seconds(1);
  const float x0 = pos().x;
  host->input().setAxis("Horizontal", 1);
  seconds(0.5);
  host->input().setAxis("Horizontal", 0);
  EXPECT_GT(pos().x - x0, 1.5f);
  EXPECT_TRUE(hero().isGrounded);
  seconds(0.5);
  const float stopped = pos().x;
  EXPECT_LT(stopped - x0, 4.0f) << "lets go of the stick and stops within a short slide";
  seconds(1);
  EXPECT_NEAR(pos().x, stopped, 0.02f) << "and stays stopped";
}

TEST_F(TestStageTest, WalkingIntoAWallInTheAirSlidesDownIt) {
  seconds(1);
  place({117, 9});  // in the air beside the stage's right wall
  host->input().setAxis("Horizontal", 1);
  seconds(1.5);
  EXPECT_NEAR(pos().y, 4, 0.05f) << "pressed into the wall, the hero still falls to the ground";
  EXPECT_TRUE(hero().isGrounded);
}

TEST_F(TestStageTest, DroppingIntoThePoolSetsWater) {
  seconds(1);
  EXPECT_FALSE(hero().WATER);
  place({36, 5});
  seconds(0.35);
  EXPECT_NE(world().find("WaterSplash"), nullptr) << "the splash of the hero's own template";
  seconds(0.65);
  EXPECT_TRUE(hero().WATER);
  EXPECT_EQ(world().find("WaterSplash"), nullptr) << "and it clears itself";
  place({24, 5});
  seconds(1);
  EXPECT_FALSE(hero().WATER) << "out of the pool again";
}

}  // namespace
}  // namespace zop::test
