/*
 * Builds the world the physics tests share: it loads the layer table and collision matrix, hooks
 * the physics into the world and creates the entities tests place in it. ContactLog turns
 * callbacks into text that count searches afterwards. Layer names are set outside the fixture
 * object, so the destructor resets them for the next test.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"

namespace zop::test {

int ContactLog::count(const std::string& hook) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
    // The colons on both sides make the whole hook name match, never just a part of it.
    return e.find(":" + hook + ":") != std::string::npos;
  }));
}

void ContactLog::note(const char* hook, const Contact& c) {
  // other is null once that entity is gone; the tag carried in the contact then stands in, as in
  // "a:triggerEnd:(gone Untagged)".
  events.push_back(entity().name() + ":" + hook + ":" + (c.other ? c.other->name() : "(gone " + c.otherTag + ")"));
  contacts.push_back(c);
  if (outliving) ++*outliving;
}

PhysicsTest::PhysicsTest() {
  // The game's own layers and matrix, so the rules it relies on are the ones tested.
  auto doc = parseJson(readFile(std::string(ZOP_FIXTURES) + "/../../assets/physics.json"), "physics.json");
  EXPECT_TRUE(setLayerNames(doc["layers"]));
  EXPECT_TRUE(physics.configure(doc));
  world->services().physics = &physics;
  world->addSubsystem(physics);
}

PhysicsTest::~PhysicsTest() {
  world.reset();  // entities go while the physics world they point at still exists
  resetLayerNames();
}

Entity& PhysicsTest::block(Vec2 p, const std::string& layerName, const std::string& name) {
  Entity& e = world->create(name);
  e.setLayer(layer(layerName));
  e.transform().setPosition(p);
  e.add<BoxCollider>();
  return e;
}

Entity& PhysicsTest::box(Vec2 p, const std::string& layerName, const std::string& name) {
  Entity& e = world->create(name);
  e.setLayer(layer(layerName));
  e.transform().setPosition(p);
  // Boxes stay upright, so their extents and contact faces remain predictable.
  e.add<Rigidbody>().setFixedRotation(true);
  e.add<BoxCollider>();
  return e;
}

Entity& PhysicsTest::zone(Vec2 p, Vec2 size, const std::string& layerName, const std::string& name) {
  Entity& e = world->create(name);
  e.setLayer(layer(layerName));
  e.transform().setPosition(p);
  auto& c = e.add<BoxCollider>();
  c.size = size;
  c.isTrigger = true;
  return e;
}

LayerMask PhysicsTest::mask(std::initializer_list<const char*> names) {
  LayerMask m;
  // One bit per layer: layer 3 adds the value 8.
  for (const char* n : names) m.bits |= 1u << layerByName(n);
  return m;
}

}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::ContactLog, "TestContactLog")
