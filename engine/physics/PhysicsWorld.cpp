/*
 * Keeps a Box2D world in step with the entity tree. Components that arrive, leave or change are
 * only queued; prepare() turns the queues into bodies, fixtures, merged scenery and tile ground,
 * and it runs before a step and before a cast, so both see the latest state. A step then copies
 * moved transforms into the bodies, lets Box2D solve, writes the results back to the transforms
 * and reports contacts, in that order. Layers are filtered through the collision matrix, and
 * fixtures lead back to the game's objects through their FixtureOwner.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TileLayer.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/FixtureBuilder.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Scenery.h"
#include "engine/physics/TileGround.h"

namespace zop {

using physics::FixtureOwner;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadToDeg = 1.0f / kDegToRad;

// Box2D hands fixture user data out through non-const accessors only.
const FixtureOwner* ownerOf(const b2Fixture* f) {
  // Null for a fixture without user data, so callers check the result before using it.
  return reinterpret_cast<const FixtureOwner*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Rigidbody is final, so a type check is a pointer comparison.
Rigidbody* rigidbodyOn(const Entity& e) {
  for (auto& c : e.components())
    if (&c->type() == TypeOf<Rigidbody>::type && c->alive()) return static_cast<Rigidbody*>(c.get());
  return nullptr;
}

// The collider kinds, told apart by their type records: cheaper than a dynamic_cast on every
// component of a 12,000-block build.
Collider* asCollider(Component& c) {
  const ComponentType* t = &c.type();
  if (t == TypeOf<BoxCollider>::type || t == TypeOf<CircleCollider>::type || t == TypeOf<PolygonCollider>::type ||
      t == TypeOf<EdgeCollider>::type)
    return static_cast<Collider*>(&c);
  return nullptr;
}

// The item carries its own place in the queue, with UINT32_MAX meaning "not queued". Adding twice
// therefore does nothing, and removal needs no search. The slot must be changed only together with
// the vector, or queueRemove would overwrite some other item.
template <class T>
void queueAdd(std::vector<T*>& q, T& item, uint32_t& slot) {
  if (slot != UINT32_MAX) return;
  slot = static_cast<uint32_t>(q.size());
  q.push_back(&item);
}

// Swap-removal; `slotOf` names the moved item's slot field.
template <class T, class SlotOf>
void queueRemove(std::vector<T*>& q, uint32_t& slot, SlotOf slotOf) {
  if (slot == UINT32_MAX) return;
  T* last = q.back();
  // With A, B, C queued, removing A gives C slot 0 and leaves C, B. When the item is itself the
  // last one, this line writes its own slot, which is why the reset to UINT32_MAX has to come at
  // the very end.
  slotOf(*last) = slot;
  q[slot] = last;
  q.pop_back();
  slot = UINT32_MAX;
}

b2BodyType box2dType(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1).
Vec2 rotated(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Box2D never checks a sleeping body against a fixture it could not touch before: a collider
// whose layer changed wakes the bodies over it, so their new contacts begin at the next step.
struct Waker final : b2QueryCallback {
  bool ReportFixture(b2Fixture* f) override {
    // Waking a body that is already awake does no harm, and returning true lets the query go on to
    // the next fixture.
    f->GetBody()->SetAwake(true);
    return true;
  }
};

// A chain shape has one child per segment, each with its own bounding box, so every child is
// queried in turn.
void wakeAround(b2World& world, const std::vector<b2Fixture*>& fixtures) {
  Waker waker;
  for (b2Fixture* f : fixtures)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&waker, f->GetAABB(i));
}

}  // namespace

// Layers decide which fixtures meet; Box2D's own 16-bit categories are too few for 32 layers.
class PhysicsWorld::Filter final : public b2ContactFilter {
 public:
  // Holds a reference, so edits to the matrix count for new pairs at once. Contacts that already
  // exist are only asked again after a Refilter(), which collisionsChanged() does.
  explicit Filter(const CollisionMatrix& m) : matrix_(m) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const FixtureOwner* oa = ownerOf(a);
    const FixtureOwner* ob = ownerOf(b);
    // A fixture without an owner has no layer to look up and meets everything.
    return !oa || !ob || matrix_.collides(oa->layer, ob->layer);
  }

 private:
  const CollisionMatrix& matrix_;
};

// A collider that grips only floors and ceilings (the hero) slides down walls instead of
// hanging on them by friction; its friction still stops it on the ground. A body that drives
// its own velocity in a step meets no friction in that step, so it keeps the speed it set.
class PhysicsWorld::Grip final : public b2ContactListener {
 public:
  // Friction and tangent speed stay on a contact from step to step, so the values set here must be
  // chosen afresh on every call rather than only when something changes.
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (steered(contact->GetFixtureA()) || steered(contact->GetFixtureB())) {
      contact->SetFriction(0);
      return;
    }
    if (!floorsOnly(contact->GetFixtureA()) && !floorsOnly(contact->GetFixtureB())) {
      contact->ResetFriction();  // it may have steered on the step before
      return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // A normal with |y| below 0.5 belongs to a surface tilted more than 60 degrees, which counts
    // as a wall. A 45 degree slope has |y| of about 0.71 and keeps its friction.
    if (std::fabs(wm.normal.y) < 0.5f) {
      contact->SetFriction(0);
      return;
    }
    contact->ResetFriction();
    // A rider parented to a moving floor is already carried by the floor's move, so friction
    // must hold it still relative to the world, or the floor's speed would count twice.
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    // For a normal of (0, 1) the tangent is (1, 0). Box2D drives the speed of B minus A along it
    // towards the tangent speed. With floor A moving right at 2 and a rider at rest that
    // difference is -2, hence the minus sign in the first case and none when the floor is B.
    const b2Vec2 tangent = b2Cross(wm.normal, 1.0f);
    if (a->GetType() == b2_kinematicBody && carriedBy(contact->GetFixtureB(), contact->GetFixtureA()))
      contact->SetTangentSpeed(-b2Dot(a->GetLinearVelocity(), tangent));
    else if (b->GetType() == b2_kinematicBody && carriedBy(contact->GetFixtureA(), contact->GetFixtureB()))
      contact->SetTangentSpeed(b2Dot(b->GetLinearVelocity(), tangent));
    else
      contact->SetTangentSpeed(0);
  }

 private:
  static bool steered(const b2Fixture* f) {
    // Only a fixture with its own collider can lead to a Rigidbody; merged scenery and tile ground
    // leave `collider` null and so are never steered.
    const FixtureOwner* o = ownerOf(f);
    const Rigidbody* rb = o && o->collider ? o->collider->attachedBody() : nullptr;
    return rb && rb->steered();
  }
  static bool floorsOnly(const b2Fixture* f) {
    const FixtureOwner* o = ownerOf(f);
    return o && o->collider && o->collider->gripFloorsOnly;
  }
  // Whether the rider's entity hangs under the floor's, so the floor's move carries it.
  static bool carriedBy(const b2Fixture* rider, const b2Fixture* floor) {
    const FixtureOwner* r = ownerOf(rider);
    const FixtureOwner* f = ownerOf(floor);
    if (!r || !r->collider || !f || !f->collider) return false;
    // Starts at the parent, so a collider on the same entity as the floor does not count as
    // carried by it.
    for (const Entity* x = r->collider->entity().parent(); x; x = x->parent())
      if (x == &f->collider->entity()) return true;
    return false;
  }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, kGravity))),
      filter_(std::make_unique<Filter>(matrix_)),
      grip_(std::make_unique<Grip>()),
      scenery_(std::make_unique<physics::Scenery>(*world_)),
      contacts_(std::make_unique<physics::ContactTracker>()) {
  // Box2D keeps plain pointers to the filter and the listener, so both objects must stay alive for
  // as long as the world can call them.
  world_->SetContactFilter(filter_.get());
  world_->SetContactListener(grip_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive us must not reach back; their Box2D objects go with the world.
  for (Component* c : known_) {
    if (!c) continue;
    if (&c->type() == TypeOf<Rigidbody>::type) {
      auto* rb = static_cast<Rigidbody*>(c);
      rb->physics_ = nullptr;
      rb->body_ = nullptr;
      rb->colliders_.clear();
      rb->slot_ = rb->queue_ = rb->index_ = UINT32_MAX;
    } else if (Collider* col = asCollider(*c)) {
      col->physics_ = nullptr;
      col->body_ = nullptr;
      col->run_ = nullptr;
      col->fixtures_.clear();
      col->placed_ = false;
      col->slot_ = col->queue_ = col->index_ = UINT32_MAX;
    }
  }
  // The scenery was built on a reference to the world, so it goes first.
  scenery_.reset();
  world_.reset();
}

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.services().physics; }

// ---------------------------------------------------------------- settings

bool PhysicsWorld::configure(const nlohmann::json& settings) {
  // Settings without a "collisions" object are not an error: the matrix stays as it is and the
  // call succeeds.
  if (!settings.is_object() || !settings.contains("collisions")) return true;
  std::string error;
  if (!matrix_.load(settings["collisions"], error)) {
    logParts("physics.json: ", error, "; the collision matrix is unchanged");
    return false;
  }
  collisionsChanged();
  return true;
}

// Refilter() marks a fixture's existing contacts to be checked again and has its possible pairs
// looked for anew, so a changed matrix both ends and starts contacts at the next step.
void PhysicsWorld::collisionsChanged() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// ---------------------------------------------------------------- components coming and going

void PhysicsWorld::remember(Component& c, uint32_t& index) {
  // The list of known components outlives deactivation: leave() keeps the entry, and only forget()
  // drops it. That is how the destructor can still reach components that are out of the
  // simulation.
  if (index != UINT32_MAX) return;
  index = static_cast<uint32_t>(known_.size());
  known_.push_back(&c);
}

void PhysicsWorld::forgetIndex(uint32_t& index) {
  if (index == UINT32_MAX) return;
  Component* last = known_.back();
  // The component moved into the gap needs its index corrected, and its kind decides where that
  // index lives. Known components are Rigidbodies and colliders only; tile layers are never
  // remembered.
  if (&last->type() == TypeOf<Rigidbody>::type) static_cast<Rigidbody*>(last)->index_ = index;
  else if (Collider* col = asCollider(*last)) col->index_ = index;
  known_[index] = last;
  known_.pop_back();
  index = UINT32_MAX;
}

// Also runs each time an entity becomes active again, through enter(), so every part must bear
// repeating: the index, the party id and the queue slot are each left alone once set. Nothing is
// created in Box2D here.
void PhysicsWorld::componentAdded(Component& c) {
  if (&c.type() == TypeOf<Rigidbody>::type) {
    auto& rb = static_cast<Rigidbody&>(c);
    rb.physics_ = this;
    remember(rb, rb.index_);
    if (rb.entity().active() && !rb.entity().destroyed()) queue(rb);
  } else if (auto* col = asCollider(c)) {
    col->physics_ = this;
    // Zero means no id yet. The id is kept when the collider leaves and returns, so it names the
    // same collider in contact pairs for its whole life.
    if (!col->party_) col->party_ = nextParty_++;
    remember(*col, col->index_);
    if (col->entity().active() && !col->entity().destroyed()) queue(*col);
  } else if (&c.type() == TypeOf<TileLayer>::type) {
    auto& t = static_cast<TileLayer&>(c);
    if (t.entity().active() && !t.entity().destroyed() &&
        std::find(tileQueue_.begin(), tileQueue_.end(), &t) == tileQueue_.end())
      tileQueue_.push_back(&t);
  }
}

void PhysicsWorld::componentRemoved(Component& c) { leave(c); }

// Takes the component out of the simulation but leaves `physics_` and its known index set, so it
// can be queued again later. forget() goes further and cuts the link for good.
void PhysicsWorld::leave(Component& c) {
  if (&c.type() == TypeOf<Rigidbody>::type) {
    auto& rb = static_cast<Rigidbody&>(c);
    unqueue(rb);
    destroyBody(rb);
  } else if (auto* col = asCollider(c)) {
    unqueue(*col);
    unplace(*col);
  } else if (&c.type() == TypeOf<TileLayer>::type) {
    auto& t = static_cast<TileLayer&>(c);
    std::erase(tileQueue_, &t);
    destroyGround(t);
  }
}

void PhysicsWorld::leave(Entity& e) {
  // Unlike enter(), this does not skip components that are no longer alive, since their Box2D
  // objects have to go too.
  for (auto& c : e.components()) leave(*c);
}

void PhysicsWorld::enter(Entity& e) {
  for (auto& c : e.components()) {
    if (c->alive()) componentAdded(*c);
  }
}

void PhysicsWorld::activeChanged(Entity& e) {
  if (e.active() && !e.destroyed()) enter(e);
  else leave(e);
}

void PhysicsWorld::layerChanged(Entity& e) {
  for (auto& comp : e.components()) {
    if (auto* c = asCollider(*comp)) {
      // One that is not placed has no fixtures to filter again; attach() reads the layer when it
      // places a collider on a body.
      if (!c->placed_) continue;
      if (c->body_) {
        c->owner_.layer = e.layer();
        for (b2Fixture* f : c->fixtures_) f->Refilter();
      } else {
        scenery_->relayer(*c);
      }
      wakeAround(*world_, c->fixtures_);
    } else if (&comp->type() == TypeOf<TileLayer>::type) {
      auto it = grounds_.find(static_cast<TileLayer*>(comp.get()));
      if (it == grounds_.end()) continue;
      // All fixtures of the ground point at this one owner, so a single write changes the layer
      // for the lot; each must still be filtered again.
      it->second->owner.layer = e.layer();
      for (b2Fixture* f = it->second->body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
  }
}

void PhysicsWorld::queue(Rigidbody& rb) { queueAdd(bodyQueue_, rb, rb.queue_); }
void PhysicsWorld::queue(Collider& c) { queueAdd(colliderQueue_, c, c.queue_); }
void PhysicsWorld::unqueue(Rigidbody& rb) {
  queueRemove(bodyQueue_, rb.queue_, [](Rigidbody& x) -> uint32_t& { return x.queue_; });
}
void PhysicsWorld::unqueue(Collider& c) {
  queueRemove(colliderQueue_, c.queue_, [](Collider& x) -> uint32_t& { return x.queue_; });
}

void PhysicsWorld::forget(Rigidbody& rb) {
  unqueue(rb);
  destroyBody(rb);
  forgetIndex(rb.index_);
  rb.physics_ = nullptr;
}

void PhysicsWorld::forget(Collider& c) {
  unqueue(c);
  unplace(c);
  forgetIndex(c.index_);
  c.physics_ = nullptr;
}

// ---------------------------------------------------------------- into and out of Box2D

void PhysicsWorld::prepare() {
  // Casts call this too, so the usual case of nothing waiting has to cost next to nothing.
  if (bodyQueue_.empty() && colliderQueue_.empty() && tileQueue_.empty() && !scenery_->needsFlush()) return;
  // Bodies first, so colliders queued before their body find it.
  while (!bodyQueue_.empty()) {
    Rigidbody* rb = bodyQueue_.back();
    // Taken off the queue before the body is made. createBody() may add to the collider queue,
    // which is why that queue is swapped out only after this loop.
    unqueue(*rb);
    createBody(*rb);
  }
  std::vector<Collider*> colliders;
  colliders.swap(colliderQueue_);
  scenery_->reserve(colliders.size());
  // These slots refer to the vector just swapped out. All are cleared before the first place(),
  // because a stale slot would make a later unqueue() index the wrong vector or block a new
  // queue().
  for (Collider* c : colliders) c->queue_ = UINT32_MAX;
  for (Collider* c : colliders) place(*c);
  std::vector<TileLayer*> tiles;
  tiles.swap(tileQueue_);
  for (TileLayer* t : tiles) buildGround(*t);
  // Scenery boxes can only be merged once all the waiting ones have been handed over, so the flush
  // follows every place().
  scenery_->flush();
  // Mass is set once per body after all its fixtures exist, as Box2D measures it again from the
  // shapes when they are added.
  for (Rigidbody* rb : massDirty_) applyMass(*rb);
  massDirty_.clear();
  // Pairing new proxies is the costly part of a big build: do it now, not in the next step.
  // (Box2D keeps FindNewContacts on its contact manager, which it hands out only as const.)
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::createBody(Rigidbody& rb) {
  Entity& e = rb.entity();
  if (rb.body_ || !rb.alive() || !e.active()) return;
  Transform& t = e.transform();
  Vec3 p = t.position();
  float rot = t.rotation();
  if (!geometry::finite(p.xy()) || !std::isfinite(rot)) {
    logParts("entity ", e.name(), ": its position is not finite; its Rigidbody stays out of the physics world");
    return;
  }
  if (!geometry::finite(rb.velocity_)) rb.velocity_ = {};
  // Written as "not above 0" so that NaN is caught as well; the second test catches infinity. The
  // drag check below follows the same pattern.
  if (!(rb.mass_ > 0) || !std::isfinite(rb.mass_)) {
    logParts("entity ", e.name(), ": Rigidbody mass ", rb.mass_, " is not above 0; using 1");
    rb.mass_ = 1;
  }
  if (!std::isfinite(rb.gravityScale_)) rb.gravityScale_ = 1;
  if (!(rb.linearDrag_ >= 0) || !std::isfinite(rb.linearDrag_)) rb.linearDrag_ = 0;

  b2BodyDef d;
  d.type = box2dType(rb.bodyType_);
  d.position = {p.x, p.y};
  d.angle = rot * kDegToRad;
  d.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
  d.linearDamping = rb.linearDrag_;
  d.gravityScale = rb.gravityScale_;
  d.fixedRotation = rb.fixedRotation_;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&d);
  // A force stored before the body existed is applied now and then cleared, so making the body
  // again later does not apply it twice.
  if (rb.pendingForce_ != Vec2{}) rb.body_->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
  rb.pendingForce_ = {};
  rb.slot_ = static_cast<uint32_t>(bodies_.size());
  bodies_.push_back(&rb);
  // Records the transform the body was made from. Without this, syncBeforeStep() would see a
  // difference and treat the entity as teleported.
  rb.syncedPosition_ = p.xy();
  rb.syncedRotation_ = rot;
  rb.syncedScale_ = t.lossyScale();
  rb.syncedVersion_ = t.version();
  rb.bodyAngle_ = d.angle;
  massDirty_.push_back(&rb);

  // Colliders of this entity, and of descendants without a body of their own, ride this body.
  std::vector<Entity*> stack{&e};
  while (!stack.empty()) {
    Entity* x = stack.back();
    stack.pop_back();
    // Skipping here also skips the children, so a whole branch under another Rigidbody is left to
    // that nearer body, even while that one has no Box2D body yet.
    if (x != &e && rigidbodyOn(*x)) continue;
    for (auto& comp : x->components()) {
      auto* c = asCollider(*comp);
      if (!c || !c->alive() || !x->active() || c->body_ == &rb) continue;
      // The collider may be scenery or ride a body further up the tree. It is taken off that first
      // and queued, and place() then finds this nearer body.
      unplace(*c);
      queue(*c);
    }
    for (Transform* ch : x->transform().children()) stack.push_back(&ch->entity());
  }
}

void PhysicsWorld::destroyBody(Rigidbody& rb) {
  if (!rb.body_) return;
  b2Vec2 v = rb.body_->GetLinearVelocity();
  // Saved so that createBody() can hand it back: an entity switched off while moving at (3, 0)
  // goes on at (3, 0) when it is switched on again.
  rb.velocity_ = {v.x, v.y};
  std::vector<Collider*> riders;
  riders.swap(rb.colliders_);
  for (Collider* c : riders) {
    c->fixtures_.clear();  // they go with the body
    c->body_ = nullptr;
    c->placed_ = false;
  }
  // prepare() walks this list later, and the Rigidbody may be gone by then.
  std::erase(massDirty_, &rb);
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  // The same swap-removal as in the queues: the last body takes the free place. If `rb` is the
  // last one it writes to itself, so its slot is reset only afterwards.
  Rigidbody* last = bodies_.back();
  last->slot_ = rb.slot_;
  bodies_[rb.slot_] = last;
  bodies_.pop_back();
  rb.slot_ = UINT32_MAX;
  // Riders that stay in the world find another body, or become scenery.
  for (Collider* c : riders)
    if (c->alive() && c->entity().active() && c->physics_ == this) queue(*c);
}

void PhysicsWorld::place(Collider& c) {
  if (c.placed_ || !c.alive() || !c.entity().active()) return;
  // The search starts at the collider's own entity, so a Rigidbody there wins over any ancestor's.
  // If the one found has no body, the collider does not fall back to scenery or to a higher body;
  // createBody() queues it again once the body exists.
  for (Entity* x = &c.entity(); x; x = x->parent()) {
    if (Rigidbody* rb = rigidbodyOn(*x)) {
      // Its body comes when that entity is active again; the collider waits for it.
      if (rb->body_) attach(c, *rb);
      return;
    }
  }
  c.body_ = nullptr;
  scenery_->place(c);
  // A box waiting to be merged has no fixtures yet but does hold a slot in the scenery's queue.
  // Only a collider with neither was refused.
  if (c.slot_ == UINT32_MAX && c.fixtures_.empty()) reportRejected(c, 1);
}

void PhysicsWorld::attach(Collider& c, Rigidbody& rb) {
  // Fixtures keep a pointer to this member, so the collider must not move in memory while it is
  // placed.
  c.owner_ = FixtureOwner{&c, nullptr, nullptr, c.entity().layer()};
  physics::FixtureBuilder fb(*rb.body_, c.owner_, {c.friction, c.bounciness, c.isTrigger}, c.fixtures_);
  // outline() gives world-space shapes and the builder turns them into the body's own coordinates,
  // so the body has to stand where its transform says before this runs.
  c.outline(fb);
  reportRejected(c, fb.rejected());
  c.body_ = &rb;
  // Set even when every shape was rejected, so a bad collider is reported once and not tried again
  // until it is taken out.
  c.placed_ = true;
  rb.colliders_.push_back(&c);
  if (std::find(massDirty_.begin(), massDirty_.end(), &rb) == massDirty_.end()) massDirty_.push_back(&rb);
}

void PhysicsWorld::unplace(Collider& c) {
  if (!c.placed_) return;
  if (Rigidbody* rb = c.body_) {
    for (b2Fixture* f : c.fixtures_) rb->body_->DestroyFixture(f);
    c.fixtures_.clear();
    std::erase(rb->colliders_, &c);
    c.body_ = nullptr;
    c.placed_ = false;
    applyMass(*rb);  // Box2D measured the mass again from the shapes left
    return;
  }
  scenery_->remove(c);
}

void PhysicsWorld::reportRejected(const Collider& c, int rejected) {
  if (rejected > 0)
    logParts("entity ", c.entity().name(), ": ", c.type().name,
             " has a shape the physics world cannot use (too small, degenerate, too many points or not finite);"
             " it is left out");
}

// Box2D derives mass from shape areas, while the game states the mass itself. The measured centre
// is kept and the inertia scaled by the same ratio: shapes measured at mass 2 with inertia 0.5,
// for a stated mass of 6, give 0.5 x 3 = 1.5. Only dynamic bodies have a mass to set.
void PhysicsWorld::applyMass(Rigidbody& rb) {
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  rb.body_->ResetMassData();
  b2MassData md;
  rb.body_->GetMassData(&md);
  if (md.mass > 0) md.I *= rb.mass_ / md.mass;
  md.mass = rb.mass_;
  rb.body_->SetMassData(&md);
}

void PhysicsWorld::buildGround(TileLayer& t) {
  Entity& e = t.entity();
  // Activation may queue a layer that already has its ground; the lookup keeps a second body from
  // being made for it.
  if (!t.alive() || !e.active() || !t.solid || grounds_.count(&t)) return;
  Transform& tr = e.transform();
  Vec3 p = tr.position();
  Vec2 s = tr.lossyScale();
  if (!geometry::finite(p.xy()) || !geometry::finite(s) || !std::isfinite(tr.rotation())) {
    logParts("entity ", e.name(), ": a tile layer with a position or scale that is not finite has no ground");
    return;
  }
  auto g = std::make_unique<physics::TileGround>();
  g->layer = &t;
  g->party = nextParty_++;
  // The owner sits inside the TileGround on the heap, so its address stays good for the fixtures
  // when the pointer is moved into the map below.
  g->owner = FixtureOwner{nullptr, nullptr, g.get(), e.layer()};
  b2BodyDef d;
  d.type = b2_staticBody;
  d.position = {p.x, p.y};
  d.angle = tr.rotation() * kDegToRad;
  g->body = world_->CreateBody(&d);
  for (const Rect& r : physics::tileRectangles(t)) {
    // A Box2D body has no scale, so it is worked into the rectangles. A negative scale swaps the
    // edges, and min and max put them back in order: x from 1 to 3 at scale -2 becomes -6 to -2.
    Rect scaled{std::min(r.x0 * s.x, r.x1 * s.x), std::min(r.y0 * s.y, r.y1 * s.y), std::max(r.x0 * s.x, r.x1 * s.x),
                std::max(r.y0 * s.y, r.y1 * s.y)};
    physics::addBox(*g->body, scaled, g->owner, {});
  }
  grounds_.emplace(&t, std::move(g));
}

void PhysicsWorld::destroyGround(TileLayer& t) {
  auto it = grounds_.find(&t);
  if (it == grounds_.end()) return;
  // The body goes before the map entry, because its fixtures point at the owner inside that entry.
  world_->DestroyBody(it->second->body);
  grounds_.erase(it);
}

int PhysicsWorld::groundFixtures(const TileLayer& t) const {
  auto it = grounds_.find(&t);
  if (it == grounds_.end()) return 0;
  int n = 0;
  for (const b2Fixture* f = it->second->body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.bodies = world_->GetBodyCount();
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++s.fixtures;
  s.sceneryRuns = scenery_->runCount();
  s.contactPairs = static_cast<int>(contacts_->pairCount());
  return s;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::reshape(Rigidbody& rb) {
  // A copy, because unplace() erases from the list being walked. The colliders are attached
  // directly instead of queued, since prepare() has already run for this step. attach() marks the
  // mass as dirty, and that mark is removed because the mass is set right here.
  std::vector<Collider*> riders = rb.colliders_;
  for (Collider* c : riders) unplace(*c);
  for (Collider* c : riders) attach(*c, rb);
  std::erase(massDirty_, &rb);
  applyMass(rb);
}

void PhysicsWorld::syncBeforeStep() {
  for (Rigidbody* rb : bodies_) {
    Transform& t = rb->transform();
    // An unchanged version means nobody touched the transform, which skips the dearer position and
    // scale reads for most resting bodies.
    if (t.version() != rb->syncedVersion_) {
      Vec3 p = t.position();
      float rot = t.rotation();
      // A position or angle that is not finite is ignored and the body stays where it was.
      if ((p.xy() != rb->syncedPosition_ || rot != rb->syncedRotation_) && geometry::finite(p.xy()) &&
          std::isfinite(rot)) {
        // Game code moved it: a teleport, keeping its velocity.
        rb->bodyAngle_ = rot * kDegToRad;
        rb->body_->SetTransform({p.x, p.y}, rb->bodyAngle_);
        rb->body_->SetAwake(true);
        rb->syncedPosition_ = p.xy();
        rb->syncedRotation_ = rot;
      }
      // Scale comes after the teleport, because reshape() converts world-space outlines and needs
      // the body at its new place.
      Vec2 s = t.lossyScale();
      if (s != rb->syncedScale_) {
        bool mirrorOnly = std::fabs(s.x) == std::fabs(rb->syncedScale_.x) && std::fabs(s.y) == std::fabs(rb->syncedScale_.y);
        // Turning round from scale (1, 1) to (-1, 1) keeps the fixtures, and with them their
        // contacts, when every collider sits on this very entity and is symmetric. A collider on a
        // child would swap sides, so that case is rebuilt.
        bool same = mirrorOnly && std::all_of(rb->colliders_.begin(), rb->colliders_.end(), [rb](Collider* c) {
                      return &c->entity() == &rb->entity() && c->mirrorSymmetric();
                    });
        rb->syncedScale_ = s;
        if (!same) reshape(*rb);
      }
      rb->syncedVersion_ = t.version();
    }
    if (Entity* parent = rb->entity().parent()) {
      // The parent's place before the step, which syncAfterStep() compares with its place
      // afterwards to find how far it moved.
      rb->parentPosition_ = parent->transform().position().xy();
      rb->parentRotation_ = parent->transform().rotation();
    }
  }
}

void PhysicsWorld::syncAfterStep() {
  // Parents write back before their children, so a child can be carried by its parent's move.
  order_.clear();
  bool nested = false;
  for (Rigidbody* rb : bodies_) {
    order_.push_back(rb);
    nested |= rb->entity().parent() != nullptr;
  }
  // Without any parents the order does not matter, so the sort and its walks up the tree are
  // skipped.
  if (nested) {
    auto depth = [](Rigidbody* rb) {
      int d = 0;
      for (Entity* x = rb->entity().parent(); x; x = x->parent()) ++d;
      return d;
    };
    std::stable_sort(order_.begin(), order_.end(), [&](Rigidbody* a, Rigidbody* b) { return depth(a) < depth(b); });
  }
  for (Rigidbody* rb : order_) {
    b2Body* b = rb->body_;
    Transform& t = rb->transform();
    b2Vec2 bp = b->GetPosition();
    Vec2 pos{bp.x, bp.y};
    float angle = b->GetAngle();
    bool carried = false;
    if (Entity* parent = rb->entity().parent()) {
      Vec2 p1 = parent->transform().position().xy();
      float r1 = parent->transform().rotation();
      if (p1 != rb->parentPosition_ || r1 != rb->parentRotation_) {
        float turn = r1 - rb->parentRotation_;
        // The body's place relative to the old parent is turned and set down at the new one. A
        // body at (1, 0) whose parent moves from (0, 0) to (2, 0) ends at (3, 0), with its own
        // movement in the step kept.
        pos = p1 + rotated(pos - rb->parentPosition_, turn);
        if (!rb->fixedRotation_) angle += turn * kDegToRad;
        if (geometry::finite(pos) && std::isfinite(angle)) {
          b->SetTransform({pos.x, pos.y}, angle);
          carried = true;
        }
      }
    }
    // Steering lasts for one step only and has to be asked for again in the next.
    rb->steered_ = false;
    b2Vec2 v = b->GetLinearVelocity();
    rb->velocity_ = {v.x, v.y};
    // A sleeping or static body has not moved by itself, so its transform needs no write unless
    // the parent carried it.
    if (!carried && (!b->IsAwake() || b->GetType() == b2_staticBody)) continue;
    if (pos != rb->syncedPosition_) t.setPosition(Vec3(pos, t.position().z));
    // Compared in radians with the last body angle, since a trip through degrees can round and
    // look like a turn.
    if (angle != rb->bodyAngle_) {
      t.setRotation(angle * kRadToDeg);
      rb->bodyAngle_ = angle;
    }
    // Read back from the transform instead of reusing `pos`, because setting it can round.
    // syncBeforeStep() compares exactly, and a tiny difference would count as a teleport.
    Vec3 now = t.position();
    rb->syncedPosition_ = now.xy();
    rb->syncedRotation_ = t.rotation();
    rb->syncedVersion_ = t.version();
  }
}

void PhysicsWorld::physicsStep(World&, float dt) {
  // Also turns away NaN, which fails every comparison.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  prepare();
  syncBeforeStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  syncAfterStep();
  // Contacts are reported last, when the transforms are up to date and Box2D is no longer inside
  // its step, so callbacks see the new positions.
  contacts_->afterStep(*world_);
}

// ---------------------------------------------------------------- casts

namespace {

// The entity and collider a fixture stands for at a world point.
CastHit resolve(const FixtureOwner& o, Vec2 point, Vec2 along) {
  CastHit h;
  if (o.collider) {
    h.collider = o.collider;
    h.entity = &o.collider->entity();
  } else if (o.ground) {
    h.entity = &o.ground->layer->entity();
  } else if (o.run) {
    // Just past the point along the cast, so a seam gives the block being entered.
    float x = point.x + (along.x > 0 ? 1e-3f : along.x < 0 ? -1e-3f : 0);
    // If no block of the run covers x, the entity stays null and the hit counts as no hit.
    if ((h.collider = o.run->memberAt(x))) h.entity = &h.collider->entity();
  }
  h.point = point;
  return h;
}

bool accepts(const b2Fixture* f, LayerMask mask, bool triggers) {
  const FixtureOwner* o = ownerOf(f);
  return o && mask.contains(o->layer) && (triggers || !f->IsSensor());
}

// Box2D offers fixtures whose bounding boxes touch the query, and TestPoint() decides exactly. The
// search stops at the first match, so with overlapping shapes which one is found is not defined.
class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(Vec2 p, LayerMask mask, bool triggers) : p_(p), mask_(mask), triggers_(triggers) {}
  bool ReportFixture(b2Fixture* f) override {
    if (!accepts(f, mask_, triggers_) || !f->TestPoint({p_.x, p_.y})) return true;
    found = f;
    return false;
  }
  b2Fixture* found = nullptr;

 private:
  Vec2 p_;
  LayerMask mask_;
  bool triggers_;
};

// Box2D reports fixtures in no particular order. Each accepted hit shortens the ray to its own
// fraction, so the one stored last is the nearest.
class FirstHit final : public b2RayCastCallback {
 public:
  FirstHit(LayerMask mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!accepts(f, mask_, triggers_)) return -1;  // not there: go on
    found = f;
    this->point = {point.x, point.y};
    this->normal = {normal.x, normal.y};
    this->fraction = fraction;
    return fraction;  // look only nearer from now on
  }
  b2Fixture* found = nullptr;
  Vec2 point, normal;
  float fraction = 1;

 private:
  LayerMask mask_;
  bool triggers_;
};

}  // namespace

CastHit PhysicsWorld::overlapPoint(Vec2 p, LayerMask mask, bool hitTriggers) {
  prepare();
  if (!geometry::finite(p)) return {};
  PointQuery q(p, mask, hitTriggers);
  // The query needs an area, so the point gets a tiny margin; this does not widen the hit test
  // itself.
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  world_->QueryAABB(&q, box);
  if (!q.found) return {};
  return resolve(*ownerOf(q.found), p, {});
}

CastHit PhysicsWorld::lineCast(Vec2 from, Vec2 to, LayerMask mask, bool hitTriggers) {
  prepare();
  if (!geometry::finite(from) || !geometry::finite(to)) return {};
  Vec2 d = to - from;
  float length = d.length();
  Vec2 dir = length > 0 ? d / length : Vec2{};
  // Box2D's ray casts pass over a shape that holds the start; the game's checks count it.
  if (CastHit inside = overlapPoint(from, mask, hitTriggers)) {
    // Distance and fraction stay 0 here. A line of zero length has no direction, so its normal is
    // zero.
    inside.normal = -dir;
    return inside;
  }
  // Box2D asserts on a ray without length, so such a cast ends as the point check above.
  if (length < 1e-6f) return {};
  FirstHit cb(mask, hitTriggers);
  world_->RayCast(&cb, {from.x, from.y}, {to.x, to.y});
  if (!cb.found) return {};
  CastHit h = resolve(*ownerOf(cb.found), cb.point, dir);
  h.normal = cb.normal;
  h.fraction = cb.fraction;
  h.distance = cb.fraction * length;
  return h;
}

CastHit PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hitTriggers) {
  float l = direction.length();
  if (!(l > 0) || !std::isfinite(l) || !std::isfinite(distance) || distance < 0) return {};
  // The direction need not have length 1: (3, 4) with distance 10 is scaled by 10 / 5 and reaches
  // (6, 8) from the origin. A distance of 0 becomes a point check.
  return lineCast(origin, origin + direction * (distance / l), mask, hitTriggers);
}

}  // namespace zop
