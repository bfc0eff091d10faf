// Objects that stand still until the stage camera first draws them.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/stage/movebycamera.h"
#include "tests/game/stage/StageFixture.h"

namespace zop::test {
namespace {

class movebycameraTest : public StageFixture {
 protected:
  // Gravity is off so the body's velocity comes from the script alone; otherwise the y speed would
  // drift from 1.
  static json rock(float x) {
    return {{"name", "Rock"}, {"layer", "Enemy"}, {"position", {x, 3}},
            {"components", {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}}}},
                            {{"type", "CircleCollider"}, {"fields", {{"radius", 0.5}}}},
                            {{"type", "Sprite"}, {"fields", {{"sprite", "items/coin0"}}}},
                            {{"type", "movebycamera"}, {"fields", {{"xspeed", -3}, {"yspeed", 1}}}}}}};
  }
  Vec2 velocity() { return component<Rigidbody>("Rock").velocity(); }
};

TEST_F(movebycameraTest, WakesWhenTheStageCameraDrawsItNotAnotherCamera) {
  // The second camera is centred on the rock at (40, 3), so waking for just any camera would fail
  // the checks below.
  stage({rock(40), {{"name", "Minimap"}, {"position", {40, 3, -10}}, {"components", {{{"type", "Camera"}}}}}},
        {{"YOKO", false}});
  seconds(0.5);
  EXPECT_FALSE(component<movebycamera>("Rock")._isRendered);
  EXPECT_EQ(velocity(), Vec2(0, 0));
  moveCamera(35, 3);
  frames(2);
  EXPECT_TRUE(component<movebycamera>("Rock")._isRendered);
  EXPECT_NEAR(velocity().x, -3, 1e-4f);
  EXPECT_NEAR(velocity().y, 1, 1e-4f);
  // At -3 a second the rock is still near x 38 after this wait, far from a camera at -40, so
  // stopping when unseen would show.
  moveCamera(-40, 3);
  seconds(0.5);
  EXPECT_NEAR(velocity().x, -3, 1e-4f) << "once seen it keeps going";
}

}  // namespace
}  // namespace zop::test
