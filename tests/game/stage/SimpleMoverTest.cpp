// A mover carries its kinematic body to the far end and back, at its speed, without drifting.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class SimpleMoverTest : public GameFixture {
 protected:
  void lift(const std::string& offset, float speed) {
    scene("Stage", R"([{"name":"Lift","position":[1,2],"components":[
        {"type":"Rigidbody","fields":{"bodyType":"kinematic"}},
        {"type":"BoxCollider","fields":{"size":[2,0.5]}},
        {"type":"SimpleMover","fields":{"offset":)" + offset + R"(,"speed":)" + std::to_string(speed) + "}}]}]");
    start("Stage");
  }
  Vec3 at() { return world().find("Lift")->transform().position(); }
};

struct Case {
  const char* offset;
  float speed;
  double seconds;
  float x, y;
};

TEST_F(SimpleMoverTest, IsWhereItsPathPutsIt) {
  // From (1, 2): out along the offset, then back towards the start.
  const Case cases[] = {
      {"[4,0]", 2, 1.0, 3, 2},     // half way out
      {"[4,0]", 2, 2.0, 5, 2},     // at the far end
      {"[4,0]", 2, 3.0, 3, 2},     // half way back
      {"[4,0]", 2, 4.0, 1, 2},     // home again
      {"[4,0]", 2, 5.0, 3, 2},     // and out on a second trip
      {"[0,-3]", 1, 2.0, 1, 0},    // vertical, downwards
      {"[3,4]", 5, 0.5, 2.5, 4},   // diagonal: 2.5 of its 5 units
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.offset) + " after " + std::to_string(c.seconds));
    host.reset();
    lift(c.offset, c.speed);
    seconds(c.seconds);
    EXPECT_NEAR(at().x, c.x, 0.1f);
    EXPECT_NEAR(at().y, c.y, 0.1f);
  }
}

TEST_F(SimpleMoverTest, StaysPutWithNoSpeed) {
  lift("[4,0]", 0);
  seconds(1);
  EXPECT_NEAR(at().x, 1, 1e-4f);
}

}  // namespace
}  // namespace zop::test
