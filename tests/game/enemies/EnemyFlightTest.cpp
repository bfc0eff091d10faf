// How enemies move once the main camera has seen them: walkers at their speed along their
// facing, keeping their fall; flyers on a straight slant whatever gravity does.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyStage.h"

namespace zop::test {
namespace {

class EnemyFlightTest : public EnemyStage {};

TEST_F(EnemyFlightTest, FlyerFliesAtItsFixedSpeedsAlongItsFacing) {
  struct Case {
    float scale;
    int speed, speedy;
    float gravity;
  };
  const Case cases[] = {{1, -2, -2, 0}, {-1, -2, -2, 0}, {1, -3, 1, 0}, {1, -2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " speed " << c.speed << " speedy " << c.speedy
                                    << " gravity " << c.gravity);
    host.reset();
    json f = flyer("Flyer", {0, 6}, {{"Enemy2Script.speed", c.speed}, {"Enemy2Script.speedy", c.speedy},
                                     {"Rigidbody.gravityScale", c.gravity}});
    f["scale"] = {c.scale, 1};
    stage({f});
    const Vec3 from = world().findAny("Flyer")->transform().position();
    seconds(1);
    const Vec3 to = world().findAny("Flyer")->transform().position();
    EXPECT_NEAR(to.x - from.x, c.scale * c.speed, 0.1f);
    // Gravity acts within each step before the speed is set again: at most one step's worth.
    EXPECT_NEAR(to.y - from.y, c.speedy, 0.1f + c.gravity * 9.81f * 0.02f);
  }
}

TEST_F(EnemyFlightTest, WalkerWalksAtItsSpeedAlongItsFacingAndStillFalls) {
  struct Case {
    float scale;
    int speed;
  };
  for (const Case c : {Case{1, -2}, Case{-1, -2}, Case{1, 3}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " speed " << c.speed);
    host.reset();
    json w = walker("Walker", {0, 4}, {{"Enemy1Script.speed", c.speed}});
    w["scale"] = {c.scale, 1};
    stage({w});
    seconds(0.2);
    EXPECT_LT(velocity("Walker").y, -1) << "falling to the ground";
    const Vec3 from = world().findAny("Walker")->transform().position();
    seconds(1);
    const Vec3 to = world().findAny("Walker")->transform().position();
    EXPECT_NEAR(to.x - from.x, c.scale * c.speed, 0.1f);
    EXPECT_NEAR(to.y, 0, 0.05f) << "on the ground";
  }
}

}  // namespace
}  // namespace zop::test
