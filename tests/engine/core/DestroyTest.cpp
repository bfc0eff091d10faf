/*
 * Checks when a destroyed entity stops taking part and when it is really freed. Destroying hides
 * it at once from find, messages, updates and EntityRef, but its memory stays until the frame
 * ends, so a component may finish its own hook. The tests read this from the journal that Probe
 * writes and from the entity count after a frame. The last tests cover the subsystems, which must
 * let go of entities when the world ends and leave the world when they end first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using DestroyTest = WorldFixture;

// The one "probe:update" comes from the frame before the destroy. find is checked before the next
// frame and findAny after it, because only the frame's end removes the entity for good.
TEST_F(DestroyTest, DestroyedEntityGetsNoFurtherUpdateOrMessage) {
  Entity& e = world->create("coin");
  auto& p = e.add<Probe>();
  frames(1);
  world->destroy(e);
  EXPECT_EQ(world->sendMessage(e, "Ping"), 0);
  EXPECT_EQ(world->find("coin"), nullptr);
  frames(1);
  EXPECT_EQ(world->findAny("coin"), nullptr);
  EXPECT_EQ(world->entityCount(), 0u);
  (void)p;
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:update"), 1);
}

// Destroys its own entity from update, then keeps using its members: safe until the frame ends.
class SelfDestroyer : public Component {
 public:
  // Written after the destroy, so that update touches both the entity's name and this component's
  // own memory while they are due to be freed.
  int after = 0;
  void update() override {
    world().destroy(entity());
    after = static_cast<int>(entity().name().size());
    world().sendMessage(entity(), "Ping");
  }
};

// The destroyer is added before the probe so that its update runs first. The probe must then miss
// even that first frame, and the message sent from inside the hook must not reach it.
TEST_F(DestroyTest, DestroyInsideOwnHookIsSafeAndActsOnce) {
  Entity& e = world->create("pickup");
  e.add<SelfDestroyer>();
  e.add<Probe>();
  frames(3);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Ping"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:update"), 0)
      << "the probe after the destroyer in the same entity is skipped in that frame";
  EXPECT_EQ(world->entityCount(), 0u);
}

TEST_F(DestroyTest, DelayedDestroyWaitsThenTakesEffectAtFrameEnd) {
  Entity& e = world->create("explosion");
  auto& p = e.add<Probe>();
  // The reference p dangles once the entity is freed, so after the last frame only this ref may be
  // asked. It gives null then.
  EntityRef ref = e.ref();
  world->destroy(e, 0.5f);
  frames(29);
  ASSERT_NE(ref.get(), nullptr);
  EXPECT_EQ(p.updates, 29);
  frames(1);
  EXPECT_EQ(ref.get(), nullptr) << "0.5 s at 60 frames per second is frame 30";
}

// The child's ref is already null before any frame runs: the destroy marks the whole subtree at
// once, not just the parent.
TEST_F(DestroyTest, ChildrenGoWithTheirParent) {
  Entity& parent = world->create("parent");
  Entity& child = world->create("child");
  child.transform().setParent(&parent.transform());
  child.add<Probe>();
  EntityRef c = child.ref();
  world->destroy(parent);
  EXPECT_EQ(c.get(), nullptr);
  frames(1);
  EXPECT_EQ(world->entityCount(), 0u);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "probe:update") == journal().end());
}

// The parent's list must drop the child as well, or it would keep a pointer to a freed transform.
TEST_F(DestroyTest, DestroyingAChildAloneLeavesTheParent) {
  Entity& parent = world->create("parent");
  Entity& child = world->create("child");
  child.transform().setParent(&parent.transform());
  world->destroy(child);
  frames(1);
  EXPECT_EQ(world->entityCount(), 1u);
  EXPECT_TRUE(parent.transform().children().empty());
}

// Spawns a probe after this frame's starts have run and destroys it at once.
class SpawnAndDrop : public Component {
 public:
  void update() override {
    Entity& e = world().create("short-lived");
    e.add<Probe>();
    world().destroy(e);
  }
};

TEST_F(DestroyTest, ComponentDestroyedBeforeItsStartNeverStarts) {
  world->create("spawner").add<SpawnAndDrop>();
  frames(5);  // each frame frees the last one's probe before it could start
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:start"), 0);
}

// The first scene's components are still waiting for their start when the second load replaces
// them, so that start must be dropped with them.
TEST_F(DestroyTest, TwoSceneLoadsWithoutAFrameBetween) {
  ASSERT_TRUE(world->scenes().loadNow("Fixture"));
  ASSERT_TRUE(world->scenes().loadNow("Second"));
  frames(2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "hero:start"), 0) << "the first scene never started";
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "second:start"), 1);
}

// Holds what it was given, as the sound and physics subsystems hold sources and bodies.
struct Holder : Subsystem {
  // A set, so an entity with several components is held once and a single release removes it.
  std::set<const Entity*> held;
  void componentAdded(Component& c) override { held.insert(&c.entity()); }
  void entityReleased(Entity& e) override { held.erase(&e); }
};

TEST_F(DestroyTest, AWorldThatEndsLetsItsSubsystemsGoOfEverything) {
  Holder outliving;  // made before the world ends, freed after it, as the game's own are
  world->addSubsystem(outliving);
  Entity& parent = world->create("parent");
  parent.add<Probe>();
  Entity& child = world->create("child");
  child.add<Probe>();
  child.transform().setParent(&parent.transform(), false);
  frames(1);
  ASSERT_EQ(outliving.held.size(), 2u);
  // Ends the world inside the test, while outliving still exists and can be looked at.
  world.reset();
  EXPECT_TRUE(outliving.held.empty()) << "it would walk freed components after the world";
}

TEST_F(DestroyTest, ASubsystemThatEndsFirstLeavesTheWorld) {
  // Kept only as an address to compare, never followed, as the object is gone by then.
  const void* gone = nullptr;
  {
    Holder shortLived;
    world->addSubsystem(shortLived);
    world->create("seen").add<Probe>();
    gone = &shortLived;
  }
  const auto& joined = world->subsystems();
  EXPECT_EQ(std::count(joined.begin(), joined.end(), gone), 0) << "the world would call a freed subsystem";
  // Adding a component, running frames and ending the world are the moments when a subsystem left
  // in the list would be called.
  world->create("after").add<Probe>();
  frames(2);
  world.reset();
}

}  // namespace
}  // namespace zop::test

// These stand outside the namespaces, hence the full type names.
ZOP_COMPONENT_NAMED(zop::test::SelfDestroyer, "SelfDestroyer")
ZOP_COMPONENT_NAMED(zop::test::SpawnAndDrop, "SpawnAndDrop")
