#pragma once
// Base of the collider components: the shape an entity presents to the physics world.
//
// A collider rides the body of its own entity, or else of the nearest ancestor that has a
// Rigidbody. Without one it is scenery: fixed where it was placed (moving its transform does
// not move it: give it a Rigidbody, kinematic or static, or call refresh()), sharing Box2D
// bodies with other scenery. Unrotated scenery boxes of one row and layer merge into a single
// fixture, so a full course of blocks costs few Box2D objects; contacts and casts still name
// the block that was met.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/FixtureOwner.h"
#include "engine/physics/ShapeSink.h"

class b2Fixture;

namespace zop {

class PhysicsWorld;
class Rigidbody;
namespace physics {
class Scenery;
class ContactTracker;
}  // namespace physics

class Collider : public Component {
 public:
  Vec2 offset;             ///< centre relative to the entity, in its local units
  bool isTrigger = false;  ///< reports overlaps (trigger callbacks) instead of blocking
  float friction = 0.4f;
  float bounciness = 0;
  bool gripFloorsOnly = false;  ///< friction acts against floors and ceilings, never walls

  ~Collider() override;

  /// The body this collider rides, or nullptr for scenery and while it is out of the world.
  Rigidbody* attachedBody() const { return body_; }
  /// Whether it is in the simulation now (placed, and its entity active).
  bool simulated() const { return placed_; }
  /// Places the collider again from its transform and fields; takes effect before the next
  /// step or cast. Scenery needs this to follow a moved transform; a Rigidbody's colliders too
  /// when their shape fields change.
  void refresh();

  /// Describes the shape in world space.
  virtual void outline(ShapeSink&) const {}
  /// The world rectangle when the shape is a box that is not rotated; false otherwise.
  virtual bool worldBox(Rect&) const { return false; }
  /// Whether mirroring the entity (a negative scale) leaves the shape as it was.
  virtual bool mirrorSymmetric() const { return false; }

 protected:
  /// Reflects the fields every collider has; call first from a subclass's reflect.
  template <class T>
  static void reflectCommon(Reflector<T>& r) {
    r.template field<Vec2>("offset", &T::offset)
        .template field<bool>("isTrigger", &T::isTrigger)
        .template field<float>("friction", &T::friction)
        .template field<float>("bounciness", &T::bounciness)
        .template field<bool>("gripFloorsOnly", &T::gripFloorsOnly)
        .call("Refresh", &T::refresh);
  }

 private:
  friend class PhysicsWorld;
  friend class physics::Scenery;
  friend class physics::ContactTracker;
  PhysicsWorld* physics_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  physics::Run* run_ = nullptr;
  physics::FixtureOwner owner_;
  uint32_t party_ = 0;  // identifies this collider in contact pairs
  uint32_t slot_ = UINT32_MAX;   // its place in the scenery's queue of boxes to merge
  uint32_t queue_ = UINT32_MAX;  // its place in the world's queue of colliders to place
  uint32_t index_ = UINT32_MAX;  // its place in the world's list of known components
  float runX0_ = 0;              // where it starts in its run, to find it there
  bool placed_ = false;
};

}  // namespace zop
