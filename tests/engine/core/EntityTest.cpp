/*
 * Covers the entity basics: lookup by name and tag, transforms and parents, the active state,
 * layers, weak references and component removal. Lookups must stay right while entities are
 * renamed, retagged, switched off and destroyed, and references must go null rather than find a
 * successor. Layer names live in a table outside the world, so the case that changes them restores
 * the defaults itself. The last test needs no world and checks the numbering of the registered
 * component types.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using EntityTest = WorldFixture;

TEST_F(EntityTest, LooksUpByNameAndTagThroughRenamesAndRetags) {
  Entity& a = world->create("Hp");
  Entity& b = world->create("Hp");
  a.setTag("Player");
  EXPECT_EQ(world->find("Hp"), &a) << "first in creation order";
  EXPECT_EQ(world->findWithTag("Player"), &a);

  a.setName("Timer");
  // With the first "Hp" renamed, the name has to pass to the next entity that bears it, not turn
  // up empty.
  EXPECT_EQ(world->find("Hp"), &b);
  EXPECT_EQ(world->find("Timer"), &a);

  a.setTag("Enemy");
  EXPECT_EQ(world->findWithTag("Player"), nullptr);
  EXPECT_EQ(world->findAllWithTag("Enemy").size(), 1u);

  b.setActive(false);
  EXPECT_EQ(world->find("Hp"), nullptr) << "lookups see active entities";
  EXPECT_EQ(world->findAny("Hp"), &b);
}

TEST_F(EntityTest, ManySameNamedEntitiesComeAndGoWithoutLosingOrder) {
  // Shots share a name; spawning and destroying them first-in-first-out must keep lookups right.
  std::vector<EntityRef> live;
  for (int round = 0; round < 200; ++round) {
    live.push_back(world->create("Bullet").ref());
    // From the sixth round on, each new bullet pushes out the oldest, so five stay alive, and find
    // must return the oldest of them in every round.
    if (live.size() > 5) {
      world->destroy(*live.front().get());
      live.erase(live.begin());
    }
    frames(1);
    ASSERT_EQ(world->find("Bullet"), live.front().get());
  }
  EXPECT_EQ(world->entityCount(), 5u);
}

TEST_F(EntityTest, TransformHasWorldAndLocalForms) {
  Entity& parent = world->create("Floor");
  Entity& child = world->create("Hero");
  parent.transform().setPosition(Vec3{10, 5, 0});
  parent.transform().setLocalRotation(90);
  // With false the child keeps its local values instead of its place in the world. Its local (1,
  // 0) is turned by 90 degrees to (0, 1) and added to (10, 5), which gives (10, 6).
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({1, 0, 0});

  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5) << "a local +x under a parent turned 90 degrees points up";
  EXPECT_NEAR(child.transform().rotation(), 90, 1e-5);

  parent.transform().translate({2, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 12, 1e-5) << "children move with the parent";

  child.transform().setParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 12, 1e-5) << "unparenting keeps the world position";
  // Without a parent, local and world position are the same thing, so the local y is now 6 as
  // well.
  EXPECT_NEAR(child.transform().localPosition().y, 6, 1e-5);

  child.transform().setPosition(Vec3{3, 4, 0});
  // The parent is now at (12, 5), turned by 90 degrees, so keeping (3, 4) in the world needs a
  // local position of (-1, 9). Turning there and back costs some precision, hence the wider
  // tolerance.
  child.transform().setParent(&parent.transform(), true);
  EXPECT_NEAR(child.transform().position().x, 3, 1e-4);
  EXPECT_NEAR(child.transform().position().y, 4, 1e-4);
}

TEST_F(EntityTest, ParentCannotBecomeItsOwnDescendant) {
  Entity& a = world->create("a");
  Entity& b = world->create("b");
  b.transform().setParent(&a.transform());
  // Would close a ring, in which a walk up the parents never ends. The call is ignored and a stays
  // a root.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(EntityTest, ActiveInHierarchyFollowsParents) {
  Entity& root = world->create("root");
  Entity& child = world->create("child");
  child.transform().setParent(&root.transform());
  root.setActive(false);
  EXPECT_FALSE(child.active());
  // The child's own switch is untouched, which is why it comes back by itself when the root is
  // switched on again.
  EXPECT_TRUE(child.activeSelf());
  root.setActive(true);
  EXPECT_TRUE(child.active());
}

TEST_F(EntityTest, LayerOutsideRangeIsRefused) {
  Entity& e = world->create("e");
  e.setLayer(8);
  // A refused layer leaves the earlier value of 8 in place and says so in the log.
  e.setLayer(40);
  EXPECT_EQ(e.layer(), 8);
  EXPECT_TRUE(logged("layer 40"));
}

TEST_F(EntityTest, LayerNamesComeFromData) {
  ASSERT_TRUE(setLayerNames(nlohmann::json{{"0", "Default"}, {"8", "Ground"}, {"9", "Player"}}));
  EXPECT_EQ(layerByName("Ground"), 8);
  EXPECT_EQ(layerName(9), "Player");
  EXPECT_FALSE(setLayerNames(nlohmann::json{{"40", "Nope"}}));
  EXPECT_EQ(layerByName("Ground"), 8) << "bad data leaves the table as it was";
  // The table is not part of the world and would keep these names for later tests in the same
  // process.
  resetLayerNames();
  // A name that is not in the table gives -1, which is no valid layer.
  EXPECT_EQ(layerByName("Ground"), -1);
  EXPECT_EQ(layerByName("UI"), 5);
}

TEST_F(EntityTest, ReferencesGoNullWhenTheTargetIsDestroyed) {
  Entity& e = world->create("target");
  auto& probe = e.add<Probe>();
  EntityRef ref = e.ref();
  CompRef<Probe> cref(&probe);
  world->destroy(e);
  EXPECT_EQ(ref.get(), nullptr) << "from the destroy call on";
  EXPECT_EQ(cref.get(), nullptr);
  frames(1);
  Entity& reused = world->create("reused");  // may take the freed slot
  // If a reference knew only its slot, it would now find the new entity in place of the old one.
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_NE(reused.ref().get(), nullptr);
}

TEST_F(EntityTest, RemovedComponentGetsNoHooksAndItsRefGoesNull) {
  Entity& e = world->create("e");
  auto& probe = e.add<Probe>();
  frames(1);
  CompRef<Probe> cref(&probe);
  e.remove(probe);
  EXPECT_EQ(cref.get(), nullptr);
  EXPECT_EQ(e.get<Probe>(), nullptr);
  // The journal already holds entries from the frame before the removal, so only its growth from
  // here on counts.
  size_t seen = journal().size();
  world->sendMessage(e, "Ping");
  frames(2);
  EXPECT_EQ(journal().size(), seen) << "no update and no message after removal";
  EXPECT_EQ(e.components().size(), 0u);
}

// Subsystems keep what they learn about a component class in tables by type number: two types
// sharing a number would be taken for one another.
TEST(ComponentTypes, EveryRegisteredTypeHasItsOwnNumber) {
  std::vector<uint32_t> numbers;
  ComponentRegistry::instance().forEach([&](const ComponentType& t) { numbers.push_back(t.index); });
  // Without any registered type, the loop below would check nothing and pass.
  ASSERT_FALSE(numbers.empty());
  std::sort(numbers.begin(), numbers.end());
  // Once sorted, each number must equal its position, which finds repeats and gaps alike: 0, 1, 1
  // fails at position 2, and 0, 2 at position 1.
  for (size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i) << "numbers run 0, 1, 2, ... without repeats";
}

}  // namespace
}  // namespace zop::test
