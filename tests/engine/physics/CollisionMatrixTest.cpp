/*
 * Checks which layers may touch, first with the table in the game's own physics.json and then with
 * small documents written inline. Layer names have to be set before a matrix is loaded, because
 * load() looks names up, and the fixture does that in its constructor. Most checks use a
 * CollisionMatrix alone, with no world; the last test goes through configure() on a physics world
 * that already holds the game's settings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/AssetStore.h"
#include "engine/core/Layers.h"
#include "engine/physics/CollisionMatrix.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace zop::test {
namespace {

using nlohmann::json;

class CollisionMatrixTest : public ::testing::Test {
 protected:
  CollisionMatrixTest() {
    doc = parseJson(readFile(std::string(ZOP_FIXTURES) + "/../../assets/physics.json"), "physics.json");
    EXPECT_TRUE(setLayerNames(doc["layers"]));
  }
  // The names are shared by the whole process, so they are put back for the tests that run next.
  ~CollisionMatrixTest() override { resetLayerNames(); }
  // An unknown name gives a negative number, and collides() answers false for that. Without the
  // two checks a misspelt layer would pass as a pair that does not touch.
  bool touch(const CollisionMatrix& m, const char* a, const char* b) {
    int la = layerByName(a), lb = layerByName(b);
    EXPECT_GE(la, 0) << a;
    EXPECT_GE(lb, 0) << b;
    return m.collides(la, lb);
  }
  json doc;
};

TEST_F(CollisionMatrixTest, TheGameDataKeepsTheRulesTheGameRelisOn) {
  CollisionMatrix m;
  std::string error;
  // Stops the test here on failure, since the pairs below mean nothing without a loaded table.
  ASSERT_TRUE(m.load(doc["collisions"], error)) << error;
  struct Case { const char* a; const char* b; bool touch; const char* why; };
  const Case cases[] = {
      {"Player", "Ground", true, "ground is solid for the hero"},
      {"Player", "Block", true, "so is layer 8"},
      {"PlayerDamage", "Ground", true, "the blinking hero still stands"},
      {"PlayerDamage", "Block", true, ""},
      {"Player", "UI", false, "UI is passable, and a door on it cannot be entered"},
      {"Player", "Default", false, "layer 0 is passable (the one-way floor's open state)"},
      {"PlayerDamage", "UI", false, ""},
      {"PlayerDamage", "Default", false, ""},
      {"Player", "move", true, "an opened door can be entered"},
      {"PlayerDamage", "move", true, ""},
      {"PlayerDamage", "Enemy", false, "no enemy or boss touches the blinking hero"},
      {"PlayerDamage", "EnemyShot", false, "nor an enemy shot"},
      {"Player", "Enemy", true, ""},
      {"Player", "EnemyShot", true, ""},
      {"Player", "Water", true, "zones are met by the hero"},
      {"PlayerDamage", "Water", true, "in either state"},
      {"Player", "Item", true, "pickups and goals"},
      {"PlayerDamage", "Item", true, ""},
      {"PlayerShot", "Enemy", true, "shots hit enemies"},
      {"PlayerShot", "Player", false, "not the hero"},
      {"Enemy", "Enemy", true, "enemies turn at each other"},
      {"Enemy", "Ground", true, ""},
      {"UI", "Ground", false, "UI touches nothing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(touch(m, c.a, c.b), c.touch) << c.a << " / " << c.b << ": " << c.why;
    // Asked the other way round as well, because callers may pass the two layers in either order.
    EXPECT_EQ(touch(m, c.b, c.a), c.touch) << "symmetric";
  }
}

TEST_F(CollisionMatrixTest, BadDataIsRefusedWithTheReasonAndLeavesTheMatrixAsItWas) {
  struct Case { const char* json; const char* reason; };
  // The last case names one layer twice, by name and by number, which has to be noticed although
  // the keys differ as text.
  const Case cases[] = {
      {R"([])", "must map layer names"},
      {R"({"Nowhere": []})", "'Nowhere' is not a layer"},
      {R"({"Player": ["Ground", "Lava"]})", "names 'Lava'"},
      {R"({"Player": "Ground"})", "must have a list"},
      {R"({"Player": [42]})", "names '42'"},
      {R"({"Player": [], "10": ["Ground"]})", "listed twice"},
  };
  for (const Case& c : cases) {
    CollisionMatrix m;
    // A mark to recognise the matrix by. A failed load that reset it would let 3 and 4 touch
    // again, and one that emptied it would part 3 and 5, which touch in a new matrix.
    m.set(3, 4, false);
    std::string error;
    EXPECT_FALSE(m.load(json::parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(m.collides(3, 4));
    EXPECT_TRUE(m.collides(3, 5)) << "unchanged";
  }
  // Numbers name layers too, and "*" names them all.
  CollisionMatrix m;
  std::string error;
  // Layer 3 lists 8 and 9, so it no longer touches 10. UI is layer 5, and layer 12 has no entry of
  // its own, so nothing on its side stands against UI.
  ASSERT_TRUE(m.load(json::parse(R"({"3": [8, "9"], "UI": ["*"]})"), error)) << error;
  EXPECT_TRUE(m.collides(3, 8));
  EXPECT_TRUE(m.collides(3, 9));
  EXPECT_FALSE(m.collides(3, 10));
  EXPECT_TRUE(m.collides(5, 12)) << "UI accepts all, and the unlisted accept UI";
  // Numbers outside 0 to 31 touch nothing; -1 and 32 are the first on either side.
  EXPECT_FALSE(m.collides(-1, 3));
  EXPECT_FALSE(m.collides(3, 32));
}

using PhysicsSettingsTest = PhysicsTest;

TEST_F(PhysicsSettingsTest, BadSettingsAreLoggedAndTheGameRunsOn) {
  EXPECT_FALSE(physics.configure(json::parse(R"({"collisions": {"Player": ["Lava"]}})")));
  EXPECT_TRUE(logged("physics.json: collisions: 'Player' names 'Lava'"));
  // The fixture loaded the game's table, where this pair is apart. It must still be so after the
  // refused settings.
  EXPECT_FALSE(physics.collisions().collides(layer("Player"), layer("UI"))) << "the matrix it had";
  EXPECT_TRUE(physics.configure(json::parse(R"({"layers": {}})"))) << "no collisions: nothing to change";
}

}  // namespace
}  // namespace zop::test
