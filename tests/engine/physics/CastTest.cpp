/*
 * Checks the queries lineCast, rayCast and overlapPoint against blocks and zones at known places.
 * No test here calls step(), so a query has to see entities as they stand at that moment, without
 * waiting for the simulation. Blocks are one unit wide, so a face lies half a unit before the
 * centre: a block at x = 6 is met at 5.5. The 0.02 tolerance on distances leaves room for the
 * physics shapes' thin skin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TileLayer.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace zop::test {
namespace {

using CastTest = PhysicsTest;

TEST_F(CastTest, HitsTheFirstColliderOfItsMaskAndPassesOthers) {
  // Along y = 0 from x = 0: an enemy at 2, a water zone at 4, ground at 6 and 8.
  Entity& enemy = block({2, 0}, "Enemy", "enemy");
  Entity& water = zone({4, 0}, {1, 1}, "Water", "water");
  Entity& near = block({6, 0}, "Ground", "near");
  block({8, 0}, "Ground", "far");
  struct Case { LayerMask mask; bool triggers; Entity* want; float distance; };
  // The two Water and Ground rows differ just in the triggers flag: without it the cast goes
  // through the zone to the ground at 5.5, with it the zone at 3.5 is the hit. An empty mask hits
  // nothing.
  const Case cases[] = {
      {mask({"Ground"}), false, &near, 5.5f},
      {mask({"Ground", "Block"}), false, &near, 5.5f},
      {mask({"Enemy", "Ground"}), false, &enemy, 1.5f},
      {mask({"Water", "Ground"}), false, &near, 5.5f},
      {mask({"Water", "Ground"}), true, &water, 3.5f},
      {mask({"Block"}), false, nullptr, 0},
      {LayerMask{}, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    CastHit h = physics.lineCast({0, 0}, {10, 0}, c.mask, c.triggers);
    EXPECT_EQ(h.entity, c.want) << c.mask.bits;
    if (!c.want) continue;
    EXPECT_NEAR(h.distance, c.distance, 0.02f);
    EXPECT_NEAR(h.normal.x, -1, 1e-4f);
    // The fraction is the share of the cast's length: a hit at 5.5 on this cast of 10 has fraction
    // 0.55.
    EXPECT_NEAR(h.fraction * 10, h.distance, 1e-4f);
  }
}

TEST_F(CastTest, CountsAColliderThatHoldsTheStart) {
  // The ceiling check starts inside the block above the hero's head.
  Entity& ceiling = block({0, 2}, "Ground", "ceiling");
  block({0, -2}, "Ground", "floor");
  block({0, 0.3f}, "Enemy", "inside but not in the mask");
  // The ceiling fills y from 1.5 to 2.5, so the cast starts inside it. Such a hit has distance 0,
  // the start as its point, and a normal opposite to the cast, as no face was crossed to supply
  // one.
  CastHit up = physics.lineCast({0, 2.2f}, {0, 3.5f}, mask({"Ground"}));
  EXPECT_EQ(up.entity, &ceiling);
  EXPECT_EQ(up.distance, 0);
  EXPECT_NEAR(up.normal.y, -1, 1e-6f) << "against the cast";
  EXPECT_EQ(up.point, (Vec2{0, 2.2f}));
  // This start lies inside the Enemy block, which the mask leaves out, so the cast goes on to the
  // floor's top at -1.5, 1.8 away.
  CastHit down = physics.lineCast({0, 0.3f}, {0, -3}, mask({"Ground"}));
  ASSERT_TRUE(down);
  EXPECT_EQ(down.entity->name(), "floor");
  EXPECT_NEAR(down.distance, 0.3f + 1.5f, 0.02f);
  EXPECT_EQ(physics.lineCast({0, 2.2f}, {0, 2.2f}, mask({"Ground"})).entity, &ceiling) << "no length, inside";
}

TEST_F(CastTest, NamesTheBlockOfAMergedRowAndTheTileLayerOfItsGround) {
  for (int i = 0; i < 5; ++i) block({static_cast<float>(i), 0}, "Ground", "b" + std::to_string(i));
  Entity& tiles = world->create("Tiles");
  tiles.setLayer(layer("Ground"));
  tiles.transform().setPosition(Vec2{0, -10});
  auto& t = tiles.add<TileLayer>();
  t.width = 4;
  t.height = 1;
  t.tiles = {1, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    // Block i reaches from i - 0.5 to i + 0.5, so i + 0.2 is off its centre yet clear of the
    // seams, and the hit must be traced back to that block.
    CastHit h = physics.lineCast({i + 0.2f, 3}, {i + 0.2f, -3}, mask({"Ground"}));
    ASSERT_TRUE(h) << i;
    EXPECT_EQ(h.entity->name(), "b" + std::to_string(i));
    EXPECT_EQ(h.collider, h.entity->get<BoxCollider>());
  }
  // Across the row, from its left: the first block entered.
  EXPECT_EQ(physics.lineCast({-3, 0}, {3, 0}, mask({"Ground"})).entity->name(), "b0");
  EXPECT_EQ(physics.lineCast({9, 0}, {2.2f, 0}, mask({"Ground"})).entity->name(), "b4");
  // The layer's origin is its bottom-left corner, so it fills x 0 to 4 and y -10 to -9. The cast
  // starts under the row of blocks to meet the tiles alone.
  CastHit ground = physics.lineCast({2, -5}, {2, -12}, mask({"Ground"}));
  EXPECT_EQ(ground.entity, &tiles);
  // Tile ground has no collider component to name; callers have to go by the entity.
  EXPECT_EQ(ground.collider, nullptr);
  EXPECT_NEAR(ground.point.y, -9, 0.02f);
}

TEST_F(CastTest, OddInputGivesNoHitRatherThanACrash) {
  block({0, 0});
  const float nan = std::nanf("");
  EXPECT_FALSE(physics.lineCast({nan, 0}, {0, 0}, mask({"Ground"})));
  EXPECT_FALSE(physics.lineCast({-3, 0}, {INFINITY, 0}, mask({"Ground"})));
  EXPECT_FALSE(physics.lineCast({-3, 0}, {-3, 0}, mask({"Ground"}))) << "no length, outside";
  EXPECT_FALSE(physics.rayCast({-3, 0}, {0, 0}, 5, mask({"Ground"})));
  EXPECT_FALSE(physics.rayCast({-3, 0}, {1, 0}, -1, mask({"Ground"})));
  // The direction need not have length 1. The block's face is 2.5 away, within the 5 asked for.
  EXPECT_TRUE(physics.rayCast({-3, 0}, {2, 0}, 5, mask({"Ground"})));
  EXPECT_FALSE(physics.overlapPoint({nan, nan}, mask({"Ground"})));
}

TEST_F(CastTest, SeesWhatWasAddedOrRemovedThisFrame) {
  Entity& b = block({0, 0});
  EXPECT_EQ(physics.lineCast({0, 3}, {0, -3}, mask({"Ground"})).entity, &b);
  // No step follows, so the destroyed block must be missing from the very next query.
  world->destroy(b);
  EXPECT_FALSE(physics.lineCast({0, 3}, {0, -3}, mask({"Ground"})));
  Entity& other = block({0, 0}, "Ground", "other");
  other.setActive(false);
  EXPECT_FALSE(physics.lineCast({0, 3}, {0, -3}, mask({"Ground"}))) << "inactive";
  other.setActive(true);
  EXPECT_EQ(physics.lineCast({0, 3}, {0, -3}, mask({"Ground"})).entity, &other);
}

}  // namespace
}  // namespace zop::test
