// What water and anti-gravity zones do to things other than the hero: the crate that turns over
// and the bubble that lives only in water.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "game/stage/AWAScript.h"
#include "game/stage/反重力対応.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class BlockZonesTest : public GameFixture {
 protected:
  /// Two overlapping zones with `tag`: A over x -6..2, B over x -2..6, both y -4..4; a ground
  /// under y = -4 and a roof over y = 4.
  void zones(const std::string& tag, const std::string& more) {
    auto zone = [&](const char* name, float x) {
      return R"({"name":")" + std::string(name) + R"(","tag":")" + tag + R"(","layer":"Water","position":[)" +
             std::to_string(x) + R"(,0],"components":[{"type":"BoxCollider","fields":{"size":[8,8],"isTrigger":true}}]})";
    };
    scene("Stage", "[" + zone("A", -2) + "," + zone("B", 2) + R"(,
      {"name":"Floor","layer":"Ground","position":[0,-4.5],"components":[{"type":"BoxCollider","fields":{"size":[40,1]}}]},
      {"name":"Roof","layer":"Ground","position":[0,4.5],"components":[{"type":"BoxCollider","fields":{"size":[40,1]}}]},
      )" + more + "]");
    start("Stage");
  }
  /// Moves `name` to x at height y (its body keeps its speed) and waits for a step.
  void put(const char* name, float x, float y) {
    world().findAny(name)->transform().setPosition(Vec3{x, y, 0});
    frames(2);
  }
  bool alive(const char* name) {
    Entity* e = world().findAny(name);
    return e && !e->destroyed();
  }
};

TEST_F(BlockZonesTest, CrateTurnsOverWhileItOverlapsAnyAntiGravityZone) {
  zones("antiGravity", R"({"template":"GravityCrate","name":"Crate","position":[-10,-3.5]})");
  frames(2);
  auto& crate = component<反重力対応>("Crate");
  Entity& e = *world().findAny("Crate");
  auto& body = component<Rigidbody>("Crate");
  EXPECT_FALSE(crate.反重力);

  put("Crate", 0, -3.5f);  // into both
  EXPECT_TRUE(crate.反重力);
  EXPECT_EQ(crate.触れている反重力の数, 2);
  EXPECT_EQ(body.gravityScale(), -2.5f);
  EXPECT_EQ(e.transform().localScale().y, -1);
  EXPECT_NEAR(e.transform().position().y, -3.5f, 0.1f) << "turned where it was, not lifted";
  seconds(1.5);
  EXPECT_NEAR(e.transform().position().y, 3.5f, 0.05f) << "fell up to the roof";

  put("Crate", 4, 3.5f);  // out of A, still in B
  EXPECT_TRUE(crate.反重力);
  EXPECT_EQ(crate.触れている反重力の数, 1);

  put("Crate", 10, 3.5f);  // out of both
  EXPECT_FALSE(crate.反重力);
  EXPECT_EQ(crate.触れている反重力の数, 0);
  EXPECT_EQ(body.gravityScale(), 2.5f);
  EXPECT_EQ(e.transform().localScale().y, 1);
  seconds(1.5);
  EXPECT_NEAR(e.transform().position().y, -3.5f, 0.05f) << "fell back to the floor";
}

TEST_F(BlockZonesTest, BubbleLivesOnlyInWater) {
  zones("water", R"({"template":"awa","name":"Bubble","position":[0,-3]})");
  Sprite& look = component<Sprite>("Bubble");
  frames(2);
  ASSERT_TRUE(alive("Bubble"));
  EXPECT_EQ(component<AWAScript>("Bubble").触れている水の数, 2);
  EXPECT_EQ(look.color.a, 1) << "visible in water";
  put("Bubble", 4, -3);  // out of A, still in B
  EXPECT_TRUE(alive("Bubble"));
  put("Bubble", 10, -3);  // out of the last one
  EXPECT_FALSE(alive("Bubble")) << "gone at once";
}

TEST_F(BlockZonesTest, BubbleOutsideWaterStaysHiddenUntilItsTimeIsUp) {
  zones("water", R"({"template":"awa","name":"Bubble","position":[12,-3]})");
  frames(2);
  EXPECT_EQ(component<Sprite>("Bubble").color.a, 0);
  seconds(3.8);
  EXPECT_TRUE(alive("Bubble"));
  EXPECT_EQ(component<Sprite>("Bubble").color.a, 0);
  seconds(0.3);
  EXPECT_FALSE(alive("Bubble"));
}

}  // namespace
}  // namespace zop::test
