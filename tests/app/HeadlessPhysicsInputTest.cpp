/*
 * Drives a headless game host with scripts of JSON commands and checks two sides of it: simulated
 * keys, pads, Joy-Cons, touches and acceleration must arrive at the game's input, and bodies and
 * casts must report the physics world. Each test gets a fresh host in the scene "Empty", feeds it
 * through run(), then reads either the host's own objects or the JSON lines the script printed.
 * Device commands are followed by a step, and the input is read after that frame. Devices and
 * entities stay in the host from one run() to the next within a test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using nlohmann::json;

class HeadlessPhysicsInputTest : public ::testing::Test {
 protected:
  // A failed start is recorded with EXPECT because ASSERT returns from the function, which a
  // constructor does not allow.
  HeadlessPhysicsInputTest() {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path();
    o.assetRoots = {ZOP_FIXTURES};
    o.firstScene = "Empty";
    host = std::make_unique<GameHost>(o);
    EXPECT_TRUE(host->start());
  }
  // The reset takes no host, so layer names are shared by the whole process and have to be put
  // back between tests.
  ~HeadlessPhysicsInputTest() override { resetLayerNames(); }
  // Runs the script; returns its exit status and fills `lines` with what it printed.
  int run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    // The driver is new for each script but the host is not, so a key held down by one script is
    // still down in the next.
    int status = HeadlessDriver(*host, out).run(in);
    lines.clear();
    std::istringstream printed(out.str());
    for (std::string l; std::getline(printed, l);) lines.push_back(json::parse(l));
    return status;
  }
  // Declared before the host so that it is destroyed after it: the host's data folder outlives the
  // host.
  TempFolder temp;
  std::unique_ptr<GameHost> host;
  std::vector<json> lines;
};

// Of these commands only "joycons" prints, hence the single line expected below. The streamed
// lines.back() is evaluated only when the check fails, when an error line should be there to show.
TEST_F(HeadlessPhysicsInputTest, DeviceCommandsFeedWhatTheGameReads) {
  ASSERT_EQ(run(R"({"do":"key","key":"z","down":true}
{"do":"pad","id":2}
{"do":"pad_button","id":2,"button":3,"down":true}
{"do":"pad_axis","id":2,"axis":"leftx","value":0.5}
{"do":"accelerometer","x":0.25,"y":-0.5,"z":-1}
{"do":"joycon","id":7,"side":"right"}
{"do":"joycon","id":8,"side":"left"}
{"do":"joycon_button","id":7,"button":"dpad_up","down":true}
{"do":"joycon_accel","id":7,"x":0,"y":0.3,"z":1}
{"do":"touch","id":1,"x":1200,"y":300,"down":true}
{"do":"step","frames":1}
{"do":"joycons"})"),
            0)
      << lines.back();
  Input& in = host->input();
  EXPECT_TRUE(in.pressed("Jump"));
  EXPECT_TRUE(in.pressed("3"));
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.5f);
  EXPECT_EQ(in.acceleration(), (Vec3{0.25f, -0.5f, -1}));
  // The left one, id 8, is connected too, so this also shows that the side is respected.
  JoyCon* right = in.joyCons().firstRight();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->id(), 7);
  EXPECT_TRUE(right->pressed(JoyConButton::DpadUp));
  EXPECT_EQ(right->accelerometer(), (Vec3{0, 0.3f, 1}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.touch(0).began);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (json{{"joycons", {{{"id", 7}, {"side", "right"}}, {{"id", 8}, {"side", "left"}}}}}));

  ASSERT_EQ(run(R"({"do":"key","key":"z","down":false}
{"do":"pad","id":2,"connected":false}
{"do":"joycon","id":7,"connected":false}
{"do":"touch","id":1,"x":1200,"y":300,"down":false}
{"do":"step","frames":1})"),
            0);
  // Key and pad button both count as released in this frame, the key through its own command and
  // the button through the disconnect alone.
  EXPECT_TRUE(in.released("Jump"));
  EXPECT_TRUE(in.released("3")) << "an unplugged pad lets go";
  EXPECT_EQ(in.axis("Horizontal"), 0);
  EXPECT_EQ(in.joyCons().firstRight(), nullptr);
  EXPECT_EQ(in.touchCount(), 0);
}

// The floor is 1 high around y 0, so its top is at 0.5; the hero's box rests with its centre at
// 1.0, a fall of 2 from where it starts.
TEST_F(HeadlessPhysicsInputTest, BodyAndCastReadThePhysicsWorld) {
  World& w = host->world();
  Entity& ground = w.create("Floor");
  ground.setLayer(layerByName("Ground"));
  ground.add<BoxCollider>().size = {10, 1};
  Entity& hero = w.create("Hero");
  hero.setLayer(layerByName("Player"));
  hero.transform().setPosition(Vec2{0, 3});
  hero.add<Rigidbody>().setFixedRotation(true);
  hero.add<BoxCollider>();
  ASSERT_EQ(run(R"({"do":"body","entity":"Hero"}
{"do":"step","seconds":1}
{"do":"body","entity":"Hero"}
{"do":"cast","from":[0,5],"to":[0,-5],"layers":["Ground"]}
{"do":"cast","from":[0,5],"to":[0,-5],"layers":["Player","Ground"]}
{"do":"cast","from":[0,5],"to":[0,-5],"layers":["UI"]})"),
            0);
  // Six commands give five lines because step prints nothing, so lines[1] is the body after the
  // fall.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (json{{"x", 0.0}, {"y", 3.0}, {"vx", 0.0}, {"vy", 0.0}, {"simulated", false}}))
      << "not in the world before its first frame";
  EXPECT_NEAR(lines[1]["y"].get<double>(), 1.0, 0.02) << "resting on the floor";
  EXPECT_NEAR(lines[1]["vy"].get<double>(), 0.0, 0.01);
  EXPECT_EQ(lines[1]["simulated"], true);
  // The ray passes through the hero, whose layer is not asked for; with both layers given, the
  // hero is nearer to y 5 and is hit first.
  EXPECT_EQ(lines[2]["entity"], "Floor");
  EXPECT_NEAR(lines[2]["y"].get<double>(), 0.5, 0.02);
  EXPECT_EQ(lines[3]["entity"], "Hero");
  EXPECT_EQ(lines[4], (json{{"hit", false}}));
}

// The cases share one host, so pad 1 and Joy-Con 1 stay connected once a case adds them. The "not
// connected" cases therefore use ids 5 and 3, which no case connects.
TEST_F(HeadlessPhysicsInputTest, BadLinesSayWhatIsWrong) {
  struct Case { const char* line; const char* reason; };
  const Case cases[] = {
      {R"({"do":"key","key":"NoSuchKey"})", "no key is called NoSuchKey"},
      {R"({"do":"accelerometer","x":1,"y":2})", "missing \"z\""},
      {R"({"do":"pad_button","id":5,"button":1})", "no pad 5 is connected"},
      {R"({"do":"pad","id":1}
{"do":"pad_button","id":1,"button":40})", "\"button\" must be a whole number from 0 to 20"},
      {R"({"do":"pad","id":1}
{"do":"pad_axis","id":1,"axis":"sideways","value":1})", "no pad axis sideways"},
      {R"({"do":"joycon","id":1,"side":"middle"})", "\"side\" must be left or right"},
      {R"({"do":"joycon_button","id":3,"button":"dpad_up"})", "no Joy-Con 3 is connected"},
      {R"({"do":"joycon","id":1,"side":"right"}
{"do":"joycon_button","id":1,"button":"turbo"})", "no Joy-Con button turbo"},
      {R"({"do":"touch","id":1.5,"x":0,"y":0})", "\"id\" must be a whole number"},
      {R"({"do":"body","entity":"Nobody"})", "no entity Nobody"},
      {R"({"do":"body","entity":"Nothing"})", "has no Rigidbody"},
      {R"({"do":"cast","from":[0],"to":[0,1],"layers":["Ground"]})", "\"from\" must be [x, y]"},
      {R"({"do":"cast","from":[0,0],"to":[0,1],"layers":["Lava"]})", "no layer \"Lava\""},
      {R"({"do":"key","key":"z","down":"yes"})", "\"down\" must be true or false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), 2) << c.line;
    ASSERT_FALSE(lines.empty()) << c.line;
    // The error is the last line printed, also for the cases whose first command succeeds.
    EXPECT_NE(lines.back()["error"].get<std::string>().find(c.reason), std::string::npos) << lines.back();
  }
}

}  // namespace
}  // namespace zop::test
