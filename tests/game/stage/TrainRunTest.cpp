// A train waits at the platform, pulls away, holds its speed and brakes to a stop where its
// distance ends, and stays there.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class TrainRunTest : public GameFixture {
 protected:
  // From x = 2: 1 s wait, 2 s pulling away to 5 units/s (5 units), 2 s at speed (10 units),
  // 2 s braking (5 units): at rest 20 units on after 7 s.
  void train() {
    scene("Stage", R"([{"name":"Car","position":[2,1],"components":[
        {"type":"Rigidbody","fields":{"bodyType":"kinematic"}},
        {"type":"BoxCollider","fields":{"size":[6,1.5]}},
        {"type":"TrainRun","fields":{"speed":5,"distance":20,"accel":2.5,"wait":1}}]}])");
    start("Stage");
  }
  float x() { return world().find("Car")->transform().position().x; }
  float speed() { return world().find("Car")->get<Rigidbody>()->velocity().x; }
};

TEST_F(TrainRunTest, IsWhereItsRunPutsIt) {
  struct Case {
    double seconds;
    float x, speed;
  };
  const Case cases[] = {
      {0.9, 2, 0},      // still at the platform
      {2.0, 3.25, 2.5},  // one second into pulling away
      {4.0, 12, 5},     // at full speed
      {6.0, 20.75, 2.5}, // braking
      {8.0, 22, 0},     // at rest where its distance ends
      {12.0, 22, 0},    // and staying there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("after " + std::to_string(c.seconds) + " s");
    host.reset();
    train();
    seconds(c.seconds);
    EXPECT_NEAR(x(), c.x, 0.1f);
    EXPECT_NEAR(speed(), c.speed, 0.1f);
  }
}

}  // namespace
}  // namespace zop::test
