// Markers that act when the stage camera comes to them: scroll changes, demo markers and the
// course auto-scroll accelerator.
#include <gtest/gtest.h>

#include "game/stage/CmakeAUTOSC.h"
#include "tests/game/stage/StageFixture.h"

namespace zop::test {
namespace {

// Places markers along the stage, moves the stage camera by hand and checks what the hero's scroll
// and demo fields become once a marker is in view. Most stages begin with the marker out of view,
// so a test can look at the hero before and after the camera arrives. Some markers act once and
// disappear, while the accelerator stays and acts again on each return.
class ScrollMarkerTest : public StageFixture {
 protected:
  // A still camera: the hero neither follows nor scrolls until a marker says so.
  static json stillCamera() { return {{"YOKO", false}, {"TATE", false}}; }
  static json marker(const std::string& name, float x, const std::string& type, const json& fields) {
    // The sprite's alpha is 0, so the marker has a sprite in the scene but shows nothing.
    return {{"name", name}, {"position", {x, 3}},
            {"components", {{{"type", "Sprite"}, {"fields", {{"sprite", "items/coin0"}, {"color", {1, 1, 1, 0}}}}},
                            {{"type", type}, {"fields", fields}}}}};
  }
  static json scrollChange(const std::string& name, float x, const json& fields) {
    return marker(name, x, "スクロールチェンジScript", fields);
  }
  // Carries no MainCamera tag, which sets it apart from the stage camera.
  static json otherCamera(float x) {
    return {{"name", "Minimap"}, {"position", {x, 3, -10}}, {"components", {{{"type", "Camera"}}}}};
  }
};

const nlohmann::json kNewCamera = {{"YOKO", false}, {"TATE", true}, {"YOKOlow", 4}, {"TATElow", -2},
                         {"YOKOAUTO", true}, {"TATEAUTO", false}, {"speed", 0.05}};

TEST_F(ScrollMarkerTest, MarkerInViewAtTheStartActsOnTheFirstFrame) {
  // The hero starts with YOKO and TATE the opposite of what the marker sets, so both changes are
  // visible.
  stage({scrollChange("Marker", 5, kNewCamera)}, {{"YOKO", true}, {"TATE", false}});
  frames(1);
  EXPECT_FALSE(hero().YOKO);
  EXPECT_TRUE(hero().TATE);
  EXPECT_EQ(hero().YOKOlow, 4);
  EXPECT_EQ(hero().TATElow, -2);
  EXPECT_TRUE(hero().AUTO);
  EXPECT_FLOAT_EQ(hero().AUTOSPEED, 0.05f);
  EXPECT_TRUE(gone("Marker"));
}

TEST_F(ScrollMarkerTest, MarkerActsOnceWhenTheStageCameraFirstReachesIt) {
  // The second camera sits right on the marker while the stage camera is still 30 units away. With
  // stillCamera() the hero does not pull the stage camera back after moveCamera().
  stage({scrollChange("Marker", 30, kNewCamera), otherCamera(30)}, stillCamera());
  frames(5);
  EXPECT_FALSE(hero().TATE) << "another camera's view does not count";
  EXPECT_FALSE(gone("Marker"));
  // Ten units short of the marker is already in view; the camera need not be centred on it.
  moveCamera(20, 3);
  frames(1);
  EXPECT_TRUE(hero().TATE);
  EXPECT_TRUE(gone("Marker"));
  // Cleared by hand so that a second action would show up as true again.
  hero().TATE = false;
  moveCamera(30, 3);
  frames(3);
  EXPECT_FALSE(hero().TATE) << "a marker acts once";
}

TEST_F(ScrollMarkerTest, DemoMarkerFreezesTheHeroAndTheNextCameraMarkerReleasesIt) {
  // The markers are 20 apart so they come into view one at a time: with the camera at 10 only Demo
  // is near, and at 30 Release is 10 away.
  stage({scrollChange("Demo", 20, {{"DEMO", true}, {"DEMOLRkey", 1}, {"dash", true}, {"DEMOON", true}}),
         scrollChange("Release", 40, {{"YOKO", true}})},
        stillCamera());
  frames(1);
  moveCamera(10, 3);
  frames(1);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_TRUE(hero().stop);
  EXPECT_EQ(hero().DEMOmovekey, 1);
  EXPECT_TRUE(hero().DEMOdashkey);
  EXPECT_EQ(layerName(heroEntity().layer()), "PlayerDamage");
  EXPECT_FALSE(hero().YOKO) << "a demo marker leaves the camera alone";
  moveCamera(30, 3);
  frames(1);
  EXPECT_FALSE(hero().stop);
  EXPECT_TRUE(hero().YOKO);
  // Release names only YOKO, so it lifts the stop but DEMO keeps its value.
  EXPECT_TRUE(hero().DEMO) << "released into scripted movement";
}

TEST_F(ScrollMarkerTest, AcceleratorAddsItsSpeedEachTimeItComesBackIntoView) {
  stage({marker("Accel", 30, "CmakeAUTOSC", {{"addvel", 0.02}})}, stillCamera());
  frames(1);
  EXPECT_FALSE(hero().AUTO);
  struct Visit {
    float cameraX;
    float speed;
  };
  // In view, in view again (no second add), away, back.
  const Visit visits[] = {{25, 0.05f}, {26, 0.05f}, {-10, 0.05f}, {25, 0.07f}, {-10, 0.07f}, {25, 0.09f}};
  // Only an arrival from out of view adds the 0.02: 25 gives 0.05, 26 is still the same visit, and
  // after each trip to -10 the next arrival gives 0.07 and then 0.09.
  for (const Visit& v : visits) {
    moveCamera(v.cameraX, 3);
    frames(3);
    EXPECT_FLOAT_EQ(hero().AUTOSPEED, v.speed) << "camera at " << v.cameraX;
  }
  EXPECT_TRUE(hero().AUTO);
}

TEST_F(ScrollMarkerTest, AcceleratorSwitchedOffStopsTheScroll) {
  // Auto-scroll is already on, so the test can see it go off; with auto false the speed ends at 0
  // and addvel is not added.
  stage({marker("Accel", 5, "CmakeAUTOSC", {{"auto", false}, {"addvel", 0.02}})}, {{"AUTO", true}});
  frames(2);
  EXPECT_FALSE(hero().AUTO);
  EXPECT_FLOAT_EQ(hero().AUTOSPEED, 0);
}

TEST_F(ScrollMarkerTest, AcceleratorWithNoHeroRemovesItself) {
  // Written out by hand because stage() would add a hero. The marker is 2 units from the camera,
  // in view from the start.
  scene("Course", json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}},
                                {"components", {{{"type", "Camera"}}}}},
                               marker("Accel", 2, "CmakeAUTOSC", {{"addvel", 0.02}})})
                      .dump());
  start("Course");
  frames(2);
  EXPECT_TRUE(gone("Accel"));
}

}  // namespace
}  // namespace zop::test
