/*
 * Checks that level ground turns into few physics shapes and still behaves like the single tiles
 * and blocks it came from. tileRectangles is tested first, on bare TileLayer objects without a
 * world. The other tests build ground in the world, call step() so that the simulation takes it
 * in, and then read the counts from physics.stats() and groundFixtures().
 */
#include <gtest/gtest.h>

#include "engine/core/TileLayer.h"
#include "engine/physics/TileGround.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace zop::test {
namespace {

using GroundTest = PhysicsTest;

// Cells drawn as text, top row first; '#' is a solid tile.
void draw(TileLayer& t, std::vector<std::string> rows) {
  t.height = static_cast<int>(rows.size());
  // The first row sets the width, so the rows must be equally long; no rows at all give a grid of
  // 0 by 0.
  t.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  t.tiles.clear();
  for (auto& r : rows)
    for (char c : r) t.tiles.push_back(c == '#' ? 7 : 0);
}

TEST(TileRectangles, MergeRowsIntoRunsAndRepeatedRunsDownward) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Rect> want;
  };
  // Rectangles count y upward from the bottom row, and their order matters, top first. In "a
  // block" two equal runs join into one of height 2; in "a step" the runs differ in width and stay
  // apart.
  const Case cases[] = {
      {"one row", {"######"}, {{0, 0, 6, 1}}},
      {"two runs", {"##..##"}, {{0, 0, 2, 1}, {4, 0, 6, 1}}},
      {"a block", {"....", ".##.", ".##."}, {{1, 0, 3, 2}}},
      {"a step", {"#...", "####"}, {{0, 1, 1, 2}, {0, 0, 4, 1}}},
      {"empty", {"....", "...."}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    TileLayer t;
    draw(t, c.rows);
    auto got = physics::tileRectangles(t);
    // Must stop on a mismatch, or the loop below would index past the end of want.
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x0, c.want[i].x0) << c.name << " " << i;
      EXPECT_EQ(got[i].y0, c.want[i].y0) << c.name << " " << i;
      EXPECT_EQ(got[i].x1, c.want[i].x1) << c.name << " " << i;
      EXPECT_EQ(got[i].y1, c.want[i].y1) << c.name << " " << i;
    }
  }
  TileLayer broken;
  broken.width = 4;
  broken.height = 2;
  broken.tiles = {1, 1};  // shorter than the grid: the rest is empty
  EXPECT_EQ(physics::tileRectangles(broken).size(), 1u);
}

TEST_F(GroundTest, TiledGroundRowBecomesOneBodyWithOneFixtureThatHoldsTheHero) {
  int bodiesBefore = physics.stats().bodies;
  Entity& layerEntity = world->create("Ground");
  layerEntity.setLayer(layer("Ground"));
  layerEntity.transform().setPosition(Vec2{0, 0});  // bottom-left corner of the layer
  auto& t = layerEntity.add<TileLayer>();
  draw(t, {"....................", "####################"});
  // The hero falls one unit from 2.5, well within the 1.2 s simulated, and comes to rest with its
  // centre half a unit above the row's top.
  Entity& hero = box({10, 2.5f}, "Player", "hero");
  auto& heroLog = logOn(hero);
  step(60);
  EXPECT_EQ(physics.stats().bodies, bodiesBefore + 2) << "the ground and the hero";
  EXPECT_EQ(physics.groundFixtures(t), 1);
  EXPECT_NEAR(hero.transform().position().y, 1.5f, 0.02f) << "standing on the row, whose top is y = 1";
  ASSERT_EQ(heroLog.count("contactBegin"), 1);
  EXPECT_EQ(heroLog.contacts.front().other, &layerEntity);

  // Not solid, or inactive: no ground.
  Entity& decor = world->create("Decor");
  auto& d = decor.add<TileLayer>();
  d.solid = false;
  draw(d, {"####"});
  step();
  EXPECT_EQ(physics.groundFixtures(d), 0);
  // With the ground gone, 0.4 s of falling takes the hero about 0.8 down from 1.5, past the limit
  // of 1.0.
  layerEntity.setActive(false);
  step(20);
  EXPECT_LT(hero.transform().position().y, 1.0f);
}

TEST_F(GroundTest, CourseOfBlocksMergesIntoFewFixturesWithoutABodyEach) {
  int before = physics.stats().bodies;
  // 1200 blocks fill x 0 to 300 and y 0 to 4. In the top row every tenth block is on another
  // layer, which leaves 30 single blocks and 30 runs of nine between them.
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 4; ++y) block({x + 0.5f, y + 0.5f}, y == 3 && x % 10 == 0 ? "Block" : "Ground");
  Entity& cross = block({5.5f, 5.5f});
  cross.transform().setRotation(45);
  step();
  auto s = physics.stats();
  EXPECT_LE(s.bodies - before, 6) << "shared bodies, not one per block";
  // Rows 0-2 are one run each; row 3 alternates layers every tenth block.
  EXPECT_EQ(s.sceneryRuns, 3 + 30 + 30);
  EXPECT_EQ(s.fixtures, 3 + 60 + 1) << "the turned block has a fixture of its own";
  // A block spawned next to a row joins it.
  block({300.5f, 0.5f});
  // The new block touches the end of the bottom row, so that run grows and the count stays at 63.
  step();
  EXPECT_EQ(physics.stats().sceneryRuns, 63);
}

}  // namespace
}  // namespace zop::test
