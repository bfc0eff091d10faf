// The mouse drags an object up and down by its collider.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// Feeds pointer positions and button states to a stage with one camera and one draggable box, then
// reads where the box went. Tests think in world points; canvasAt() turns these into the canvas
// points the input takes, and every pointer() call runs one frame so the drag can react.
class MouseDragTest : public GameFixture {
 protected:
  void board() {
    json entities = {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}},
                      {"components", {{{"type", "Camera"}}}}},
                     {{"name", "Lever"}, {"position", {2, 3, 4}},
                      {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 1}}}}}, {{"type", "MouseDrag"}}}}}};
    scene("Stage", entities.dump());
    start("Stage");
    frames(1);
  }
  /// The canvas point over a world point of the stage camera.
  Vec2 canvasAt(Vec2 w) {
    Camera& cam = component<Camera>("Main Camera");
    Vec2 s = cam.worldToScreen(w), size = cam.screenSize();
    // Screen pixels are rescaled to a 1920 by 1080 canvas, so the result does not depend on the
    // size of the screen.
    return {s.x * 1920 / size.x, s.y * 1080 / size.y};
  }
  void pointer(Vec2 world, bool down) {
    host->input().setPointer(canvasAt(world), down);
    frames(1);
  }
  Vec3 at() { return world().find("Lever")->transform().position(); }
};

TEST_F(MouseDragTest, PressedOnItsColliderItFollowsThePointerUpAndDown) {
  board();
  // The box spans x 1.5 to 2.5 and y 2.5 to 3.5, so this press lands on it, slightly off centre.
  pointer({2.2f, 3.1f}, true);
  pointer({6, 5}, true);
  // The centre goes to the pointer itself: keeping the 0.1 grab offset would give 4.9, outside the
  // tolerance.
  EXPECT_NEAR(at().y, 5, 0.01f);
  EXPECT_NEAR(at().x, 2, 0.01f) << "its screen x stays";
  EXPECT_EQ(at().z, 4);
  pointer({6, 1}, true);
  EXPECT_NEAR(at().y, 1, 0.01f);
  pointer({6, 1}, false);
  pointer({6, 6}, false);
  EXPECT_NEAR(at().y, 1, 0.01f) << "let go, it stays";
}

TEST_F(MouseDragTest, PressedElsewhereItStaysPut) {
  board();
  pointer({-4, 3}, true);
  pointer({-4, 6}, true);
  EXPECT_NEAR(at().y, 3, 0.01f);
}

}  // namespace
}  // namespace zop::test
