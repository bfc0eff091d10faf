// Pressure switches and the gates wired to them, with the game's own templates: a box tagged as
// the hero (or a crate) rests on the switch and is taken off again.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/stage/GENSYOKUBlockScript.h"
#include "game/stage/SwitchScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class BlockSwitchTest : public GameFixture {
 protected:
  /// Ground with its top at y = 0, a switch standing on it at x = 0, a gate at x = 4 wired to
  /// it, and a box tagged `who` resting on the ground at x = -6.
  void stage(const std::string& switchFields, const std::string& who = "Player") {
    scene("Stage", R"([
      {"name":"Ground","layer":"Ground","position":[0,-0.5],
       "components":[{"type":"BoxCollider","fields":{"size":[40,1]}}]},
      {"template":"Switch","id":"sw","name":"Switch","position":[0,0.5],"overrides":{)" + switchFields + R"(}},
      {"template":"SwitchGate","name":"Gate","position":[4,0.5],
       "overrides":{"GENSYOKUBlockScript.Button":{"entity":"sw"}}},
      {"name":"Foot","tag":")" + who + R"(","layer":"Default","position":[-6,0.5],
       "components":[{"type":"Rigidbody","fields":{"fixedRotation":true,"gravityScale":3}},
                     {"type":"BoxCollider","fields":{"size":[0.8,0.8]}}]}
    ])");
    start("Stage");
    frames(2);
  }
  SwitchScript& sw() { return component<SwitchScript>("Switch"); }
  GENSYOKUBlockScript& gate() { return component<GENSYOKUBlockScript>("Gate"); }
  bool plessed() { return component<Animator>("Switch").GetBool("plessed"); }
  std::string gateLayer() { return layerName(world().findAny("Gate")->layer()); }
  /// Sets the box down on the switch, or back on the ground beside it, and lets it settle.
  void stepOn() { move({0, 1.2f}); }
  void stepOff() { move({-6, 0.5f}); }
  void move(Vec2 p) {
    Entity* foot = world().findAny("Foot");
    foot->transform().setPosition(Vec3(p, 0));
    foot->get<Rigidbody>()->setVelocity({0, 0});
    frames(12);
  }
  int clicks() {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == "blockswitch";
    return n;
  }
};

TEST_F(BlockSwitchTest, OutputFollowsPressesAndPopsBackAfterItsTime) {
  struct Case {
    const char* name;
    const char* fields;
    bool before, on, justOff, afterTime;
  };
  const Case cases[] = {
      {"normal", R"("SwitchScript.time":0.5)", false, true, true, false},
      {"one time", R"("SwitchScript.time":0.5,"SwitchScript.一度きり":true)", false, true, true, true},
      {"inverted", R"("SwitchScript.time":0.5,"SwitchScript.antiswitch":true,"SwitchScript.pushed":true)", true,
       false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    stage(c.fields);
    EXPECT_EQ(sw().pushed, c.before);
    EXPECT_FALSE(plessed());
    stepOn();
    EXPECT_EQ(sw().pushed, c.on);
    EXPECT_TRUE(plessed());
    EXPECT_EQ(clicks(), 1);
    stepOff();  // 0.2 s after leaving
    EXPECT_EQ(sw().pushed, c.justOff);
    seconds(0.4);
    EXPECT_EQ(sw().pushed, c.afterTime);
    EXPECT_EQ(plessed(), c.afterTime == c.on) << "the pressed look goes with the pop-back";
    EXPECT_FALSE(sw().wait);
  }
}

TEST_F(BlockSwitchTest, CratesPressItTooButOtherThingsDoNot) {
  for (const char* who : {"Wall", "Enemy"}) {
    SCOPED_TRACE(who);
    host.reset();
    stage(R"("SwitchScript.time":0.5)", who);
    stepOn();
    EXPECT_EQ(sw().pushed, std::string(who) == "Wall");
  }
}

TEST_F(BlockSwitchTest, PressDuringPopBackIsIgnoredThenTheStandingBoxPressesItSilently) {
  stage(R"("SwitchScript.time":0.5)");
  stepOn();
  stepOff();
  ASSERT_TRUE(sw().wait);
  stepOn();  // back on while the pop-back is pending
  EXPECT_EQ(clicks(), 1) << "ignored: no click";
  EXPECT_TRUE(sw().wait);
  EXPECT_TRUE(sw().pushed);
  // The pop-back comes 0.5 s after the first release, box or no box, and the lasting contact
  // presses the switch again on the next step.
  seconds(0.2);
  EXPECT_FALSE(sw().wait);
  EXPECT_TRUE(sw().pushed);
  EXPECT_TRUE(plessed());
  EXPECT_EQ(clicks(), 1) << "pressed again without a click";
}

TEST_F(BlockSwitchTest, GateOpensWhileItsSwitchIsDownAndLetsThingsThrough) {
  stage(R"("SwitchScript.time":0.3)");
  EXPECT_FALSE(gate().open);
  EXPECT_EQ(gateLayer(), "Ground");
  stepOn();
  EXPECT_TRUE(gate().buttonOn);
  EXPECT_TRUE(gate().open);
  EXPECT_TRUE(component<Animator>("Gate").GetBool("OPEN"));
  seconds(0.2);
  EXPECT_EQ(gateLayer(), "UI") << "passable once its opening animation has played";
  stepOff();
  seconds(0.5);
  EXPECT_FALSE(gate().open);
  EXPECT_FALSE(component<Animator>("Gate").GetBool("OPEN"));
  EXPECT_EQ(gateLayer(), "Ground");
}

TEST_F(BlockSwitchTest, GateWithoutASwitchStaysShutAndSaysSo) {
  scene("Stage", R"([{"template":"SwitchGate","name":"Gate"}])");
  start("Stage");
  frames(3);
  EXPECT_FALSE(gate().open);
  EXPECT_TRUE(logged("GENSYOKUBlockScript: 'Gate' has no switch wired; it stays as it is"));
}

}  // namespace
}  // namespace zop::test
