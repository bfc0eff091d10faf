#pragma once
// A world with physics, the game's layer table and collision matrix, and helpers that build
// the few kinds of entity the physics tests need.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/WorldFixture.h"

namespace zop::test {

/// Writes every contact and trigger callback as "owner:hook:other" into a list.
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Contact> contacts;
  std::function<void(ContactLog&, const Contact&)> onBegin;
  /// Also counts every event here, for a test that reads on after this entity is freed.
  int* outliving = nullptr;

  void contactBegin(const Contact& c) override { note("contactBegin", c); if (onBegin) onBegin(*this, c); }
  void contactStay(const Contact& c) override { note("contactStay", c); }
  void contactEnd(const Contact& c) override { note("contactEnd", c); }
  void triggerBegin(const Contact& c) override { note("triggerBegin", c); if (onBegin) onBegin(*this, c); }
  void triggerStay(const Contact& c) override { note("triggerStay", c); }
  void triggerEnd(const Contact& c) override { note("triggerEnd", c); }
  int count(const std::string& hook) const;

 private:
  void note(const char* hook, const Contact& c);
};

class PhysicsTest : public WorldFixture {
 protected:
  PhysicsTest();
  ~PhysicsTest() override;

  /// A 1 x 1 scenery block (no body) centred at p.
  Entity& block(Vec2 p, const std::string& layer = "Ground", const std::string& name = "block");
  /// A dynamic 1 x 1 box body centred at p.
  Entity& box(Vec2 p, const std::string& layer = "Player", const std::string& name = "box");
  /// A scenery trigger area of `size` centred at p.
  Entity& zone(Vec2 p, Vec2 size, const std::string& layer = "Water", const std::string& name = "zone");
  ContactLog& logOn(Entity& e) { return e.add<ContactLog>(); }
  /// One frame holding exactly one physics step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world->runFrame(0.02);
  }
  static int layer(const std::string& name) { return layerByName(name); }
  static LayerMask mask(std::initializer_list<const char*> names);

  PhysicsWorld physics;
};

}  // namespace zop::test
