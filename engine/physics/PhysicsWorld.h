#pragma once
// The Box2D world as the game sees it: bodies and colliders from components, ground from tile
// layers, layers filtered by the collision matrix, contact and trigger callbacks, line casts.
//
// It joins the frame as a subsystem. Components added during a frame enter the simulation at
// the end of that frame (or before the next step or cast, whichever comes first), so the broad
// phase of a big build is ready before play: the first step after it is an ordinary one.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;

namespace zop {

class Component;
class Collider;
class Entity;
class Rigidbody;
class TileLayer;
class World;

namespace physics {
class ContactTracker;
class Scenery;
struct TileGround;
}  // namespace physics

class PhysicsWorld final : public Subsystem {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world of a World (its Services), or nullptr when it has none.
  static PhysicsWorld* of(const World& world);

  /// Reads the settings of physics.json (its "collisions" object). On bad data it logs why and
  /// keeps the matrix it had; false then.
  bool configure(const nlohmann::json& settings);
  CollisionMatrix& collisions() { return matrix_; }
  const CollisionMatrix& collisions() const { return matrix_; }
  /// Re-filters every fixture after the matrix was changed directly.
  void collisionsChanged();

  /// The first collider on a layer of `mask` met going from `from` to `to`. One that contains
  /// `from` counts, at distance 0. Triggers count only with `hitTriggers`.
  CastHit lineCast(Vec2 from, Vec2 to, LayerMask mask, bool hitTriggers = false);
  /// As lineCast, from `origin` along `direction` for `distance` units.
  CastHit rayCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hitTriggers = false);
  /// A collider on a layer of `mask` that contains the point, or an empty hit.
  CastHit overlapPoint(Vec2 point, LayerMask mask, bool hitTriggers = true);

  /// Puts everything added or changed since the last step into the simulation. The frame does
  /// this by itself; builders and benchmarks may call it to finish a build at once.
  void prepare();

  struct Stats {
    int bodies = 0;       ///< Box2D bodies, shared scenery and tile ground included
    int fixtures = 0;     ///< Box2D fixtures
    int sceneryRuns = 0;  ///< merged rows of scenery boxes
    int contactPairs = 0; ///< collider pairs touching as of the last step
  };
  Stats stats() const;
  /// Fixtures of a tile layer's ground (0 when it has none).
  int groundFixtures(const TileLayer& layer) const;
  /// The Box2D world, for benchmarks that compare against it.
  b2World& box2d() { return *world_; }

  // Subsystem
  void physicsStep(World&, float dt) override;
  void endFrame(World&) override { prepare(); }
  void sceneLoaded(World&, const std::string&) override { prepare(); }
  void entityDestroyed(Entity& e) override { leave(e); }
  void entityReleased(Entity& e) override { leave(e); }
  void layerChanged(Entity& e) override;
  void activeChanged(Entity& e) override;
  void componentAdded(Component& c) override;
  void componentRemoved(Component& c) override;

 private:
  friend class Rigidbody;
  friend class Collider;
  class Filter;
  class Grip;

  void enter(Entity& e);
  void leave(Entity& e);
  void leave(Component& c);
  void queue(Rigidbody& rb);
  void queue(Collider& c);
  void unqueue(Rigidbody& rb);
  void unqueue(Collider& c);
  void remember(Component& c, uint32_t& index);
  void forget(Rigidbody& rb);
  void forget(Collider& c);
  void forgetIndex(uint32_t& index);

  void createBody(Rigidbody& rb);
  void destroyBody(Rigidbody& rb);
  void place(Collider& c);
  void unplace(Collider& c);
  void attach(Collider& c, Rigidbody& rb);
  void applyMass(Rigidbody& rb);
  void buildGround(TileLayer& t);
  void destroyGround(TileLayer& t);
  void reshape(Rigidbody& rb);
  void syncBeforeStep();
  void syncAfterStep();
  void reportRejected(const Collider& c, int rejected);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<Grip> grip_;
  std::unique_ptr<physics::Scenery> scenery_;
  std::unique_ptr<physics::ContactTracker> contacts_;
  CollisionMatrix matrix_;

  std::vector<Component*> known_;           // every Rigidbody and Collider that points at us
  std::vector<Rigidbody*> bodies_;          // simulated
  std::vector<Rigidbody*> bodyQueue_;       // waiting for prepare
  std::vector<Collider*> colliderQueue_;    // waiting for prepare
  std::vector<TileLayer*> tileQueue_;       // waiting for prepare
  std::unordered_map<const TileLayer*, std::unique_ptr<physics::TileGround>> grounds_;
  std::vector<Rigidbody*> massDirty_;       // during prepare
  std::vector<Rigidbody*> order_;           // scratch: bodies in write-back order
  uint32_t nextParty_ = 1;
};

}  // namespace zop
