// Background layers that move with the camera's step, and layers tied to the camera at a rate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/Player.h"
#include "game/run/LifeScript.h"
#include "game/stage/Scroll.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

class ScrollLayerTest : public GameFixture {
 protected:
  /// A stage of `entities` with no hero: the tests set the camera step themselves.
  void backdrop(const json& entities) {
    scene("Sky", entities.dump());
    start("Sky");
  }
  static json layer(const json& fields, Vec2 at = {0, 0}) {
    return {{"name", "Layer"}, {"position", {at.x, at.y, 5}}, {"components", {{{"type", "Scroll"}, {"fields", fields}}}}};
  }
  Vec3 at(const std::string& name = "Layer") { return world().find(name)->transform().position(); }
  /// Runs `s` seconds of frames with the camera step the hero would publish.
  void scrollFor(double s, float yoko = 0.5f, float tate = 0.25f) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
      Player::YOKOCHECK = yoko;
      Player::TATECHECK = tate;
      frames(1);
    }
  }
};

TEST_F(ScrollLayerTest, LayerMovesByTheCameraStepTimesItsSpeed) {
  struct Case {
    const char* what;
    json fields;
    float x, y;  // after one second: 60 frames, or 50 physics steps
  };
  const Case cases[] = {
      {"horizontal", json::object(), 30, 0},
      {"half speed", {{"scrollspeed", 0.5}}, 15, 0},
      {"vertical only", {{"YOKO", false}, {"TATE", true}, {"scrollspeed", 2}}, 0, 30},
      {"both", {{"TATE", true}}, 30, 15},
      {"with drift", {{"AUTO", true}, {"scrollspeed", 0.5}}, 45, 0},
      {"on physics steps", {{"_fixed", true}}, 25, 0},
      {"still", {{"YOKO", false}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    backdrop(json::array({layer(c.fields)}));
    scrollFor(1);
    EXPECT_NEAR(at().x, c.x, 1e-3f);
    EXPECT_NEAR(at().y, c.y, 1e-3f);
    EXPECT_EQ(at().z, 0);
  }
}

TEST_F(ScrollLayerTest, LayerStopsDuringAMissAndForGoodOnGameOver) {
  backdrop(json::array({layer(json::object())}));
  LifeScript::miss = true;
  scrollFor(0.5);
  EXPECT_EQ(at().x, 0);
  LifeScript::miss = false;
  scrollFor(0.5);
  EXPECT_NEAR(at().x, 15, 1e-3f) << "a retry moves it again";
  LifeScript::gameOver = true;
  scrollFor(0.5);
  EXPECT_NEAR(at().x, 15.5f, 1e-3f) << "one last step, then still";
  LifeScript::gameOver = false;
  scrollFor(0.5);
  EXPECT_NEAR(at().x, 15.5f, 1e-3f);
  EXPECT_EQ(component<Scroll>("Layer").scrollspeed, 0);
}

TEST_F(ScrollLayerTest, LayerJumpsBackOnReachingALoopMarker) {
  // A sky two screens wide: each time its far end reaches the marker it jumps back one width.
  json sky = layer({{"yokohaba", -20}, {"scrollspeed", 1}}, {0, 0});
  sky["layer"] = "TransparentFX";
  sky["components"].push_back({{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}}}});
  sky["components"].push_back({{"type", "BoxCollider"}, {"fields", {{"size", {1, 1}}, {"isTrigger", true}}}});
  json marker = {{"name", "Loop"}, {"tag", "loopobject"}, {"layer", "TransparentFX"}, {"position", {10, 0}},
                 {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 1}}, {"isTrigger", true}}}}}}};
  backdrop(json::array({sky, marker}));
  float furthest = 0;
  for (int i = 0; i < 120; ++i) {
    scrollFor(1.0 / 60, 0.2f, 0);
    furthest = std::max(furthest, at().x);
  }
  // 0.2 a frame for 2 s is 24 in all: one jump of 20 on the way.
  EXPECT_LT(furthest, 10.5f);
  EXPECT_NEAR(at().x, 4, 0.01f);
}

TEST_F(ScrollLayerTest, CameraLinkedLayerFollowsAtItsRates) {
  struct Case {
    const char* what;
    json fields;
    float x, y;
  };
  // The camera stands at (10, 4); the layer starts at (1, 2).
  const Case cases[] = {
      {"pinned", json::object(), 10, 4},
      {"far away", {{"RateX", 0.5}, {"RateY", 0.25}}, 5, 1},
      {"offsets", {{"RateX", 0.5}, {"FcameraPosX", 2}, {"DefaultPosX", 1}, {"FcameraPosY", -4}, {"DefaultPosY", 3}},
       7, 3},
      {"x only", {{"Y", false}, {"RateX", 0.1}}, 1, 2},
      {"y only", {{"X", false}}, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    json fields = {{"autofind", true}};
    fields.merge_patch(c.fields);
    backdrop(json::array({{{"name", "Main Camera"}, {"position", {10, 4, -10}}, {"components", {{{"type", "Camera"}}}}},
                          {{"name", "Hills"}, {"position", {1, 2, 3}},
                           {"components", {{{"type", "ScrollII"}, {"fields", fields}}}}}}));
    frames(1);
    EXPECT_NEAR(at("Hills").x, c.x, 1e-4f);
    EXPECT_NEAR(at("Hills").y, c.y, 1e-4f);
    EXPECT_EQ(at("Hills").z, 0);
  }
}

TEST_F(ScrollLayerTest, CameraLinkedLayerWithNoCameraStaysPut) {
  backdrop(json::array({{{"name", "Hills"}, {"position", {1, 2, 3}},
                         {"components", {{{"type", "ScrollII"}, {"fields", {{"autofind", true}}}}}}}}));
  frames(2);
  EXPECT_EQ(at("Hills").x, 1);
  EXPECT_EQ(at("Hills").z, 3);
}

}  // namespace
}  // namespace zop::test
