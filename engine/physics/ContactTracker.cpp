/*
 * Turns Box2D's touching contacts into begin, stay and end callbacks on components. Each step
 * afterStep() walks the contact list, collect() resolves both fixtures to the colliders, tile
 * ground or merged blocks behind them, and record() files each pair of parties once in pairs_.
 * keys_ and places_ are a hash table from a pair's key to its index in pairs_, so they must be
 * rebuilt whenever pairs move. A pair that lacks the current step's stamp has ended.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/TileLayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Scenery.h"
#include "engine/physics/TileGround.h"

namespace zop::physics {

namespace {
const FixtureOwner* ownerOf(b2Fixture* f) { return reinterpret_cast<const FixtureOwner*>(f->GetUserData().pointer); }
Vec2 vec(b2Vec2 v) { return {v.x, v.y}; }
}  // namespace

ContactTracker::ContactTracker() {
  // Room for a busy stage, touched once so the first steps of one pay neither for growing the
  // tables nor for the memory's first use.
  pairs_.resize(256);
  pairs_.clear();
  // The size must stay a power of two because slots are found by masking. 0 marks an empty slot;
  // no pair has that key, since its low half is the larger of two different party numbers.
  keys_.assign(1024, 0);
  places_.assign(1024, 0);
  sidesA_.reserve(16);
  sidesB_.reserve(16);
  members_.reserve(16);
}

void ContactTracker::sidesOf(const FixtureOwner& own, b2Fixture& other, const b2WorldManifold& wm, int points,
                             std::vector<Side>& out) {
  // The body is listed only when it sits on another entity, so one entity is not told twice.
  auto add = [&out](Collider& c) {
    Entity* body = c.body_ ? &c.body_->entity() : nullptr;
    out.push_back({c.party_, &c.entity(), body == &c.entity() ? nullptr : body});
  };
  if (own.collider) {
    add(*own.collider);
  } else if (own.ground) {
    out.push_back({own.ground->party, &own.ground->layer->entity(), nullptr});
  } else if (own.run) {
    // The blocks under the contact: between the manifold points, or under the other shape.
    float a, b;
    if (points > 0) {
      a = b = wm.points[0].x;
      for (int i = 1; i < points; ++i) {
        a = std::min(a, wm.points[i].x);
        b = std::max(b, wm.points[i].x);
      }
    } else {
      // Sensor contacts carry no manifold points, so the bounds of all the other shape's children
      // give the span instead.
      b2AABB box = other.GetAABB(0);
      for (int i = 1; i < other.GetShape()->GetChildCount(); ++i) box.Combine(other.GetAABB(i));
      a = box.lowerBound.x;
      b = box.upperBound.x;
    }
    members_.clear();
    own.run->membersIn(a, b, members_);
    for (Collider* c : members_) add(*c);
  }
}

void ContactTracker::collect(b2Contact& c) {
  b2Fixture* fa = c.GetFixtureA();
  b2Fixture* fb = c.GetFixtureB();
  const FixtureOwner* oa = ownerOf(fa);
  const FixtureOwner* ob = ownerOf(fb);
  if (!oa || !ob) return;
  b2WorldManifold wm;
  c.GetWorldManifold(&wm);
  const int points = c.GetManifold()->pointCount;
  sidesA_.clear();
  sidesB_.clear();
  sidesOf(*oa, *fb, wm, points, sidesA_);
  sidesOf(*ob, *fa, wm, points, sidesB_);
  if (sidesA_.empty() || sidesB_.empty()) return;

  Vec2 point;
  if (points > 0) {
    for (int i = 0; i < points; ++i) point += vec(wm.points[i]);
    point = point / static_cast<float>(points);
  } else {
    // Without points, the centre of the overlap of the two bounds serves: x ranges 0 to 4 and 3 to
    // 6 give 3.5.
    b2AABB x = fa->GetAABB(c.GetChildIndexA()), y = fb->GetAABB(c.GetChildIndexB());
    point = {(std::max(x.lowerBound.x, y.lowerBound.x) + std::min(x.upperBound.x, y.upperBound.x)) * 0.5f,
             (std::max(x.lowerBound.y, y.lowerBound.y) + std::min(x.upperBound.y, y.upperBound.y)) * 0.5f};
  }
  const b2Vec2 p(point.x, point.y);
  // Velocity of B as seen from A, matching the normal, which points from A to B.
  Vec2 relative = vec(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) - fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  Vec2 normal = points > 0 ? vec(wm.normal) : Vec2{};
  bool trigger = fa->IsSensor() || fb->IsSensor();
  for (const Side& a : sidesA_)
    for (const Side& b : sidesB_)
      if (a.party != b.party) record(a, b, trigger, point, normal, relative);
}

void ContactTracker::record(const Side& a, const Side& b, bool trigger, Vec2 point, Vec2 normal, Vec2 relative) {
  // The lower party is kept as A, so both orders of a pair share one key; the directions flip with
  // the swap.
  if (a.party > b.party) {
    record(b, a, trigger, point, -normal, -relative);
    return;
  }
  const uint64_t key = (static_cast<uint64_t>(a.party) << 32) | b.party;
  uint32_t* place = findSlot(key);
  const bool added = place == nullptr;
  if (added) {
    Pair fresh;
    fresh.key = key;
    pairs_.push_back(std::move(fresh));
    // Keeps the table at most half full: with 1024 slots the 513th pair triggers growth. reindex()
    // also enters the pair just pushed.
    if (pairs_.size() * 2 > keys_.size()) {
      reindex();
    } else {
      const size_t mask = keys_.size() - 1;
      size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
      while (keys_[i] != 0) i = (i + 1) & mask;
      keys_[i] = key;
      places_[i] = static_cast<uint32_t>(pairs_.size() - 1);
    }
    // Looked up afresh because reindex() may have moved the storage of places_.
    place = findSlot(key);
  }
  Pair& p = pairs_[*place];
  if (p.seen == stamp_) return;  // met already this step through another Box2D contact
  p.seen = stamp_;
  if (added || p.a.entity != a.entity || p.a.body != a.body || p.b.body != b.body) {
    p.refA = EntityRef(a.entity);
    p.refB = EntityRef(b.entity);
    p.refBodyA = EntityRef(a.body);
    p.refBodyB = EntityRef(b.body);
  }
  p.a = a;
  p.b = b;
  // Tags and layers are kept in the pair so that an end report can still give them once the entity
  // is gone.
  if (p.tagA != a.entity->tag()) p.tagA = a.entity->tag();
  if (p.tagB != b.entity->tag()) p.tagB = b.entity->tag();
  p.layerA = a.entity->layer();
  p.layerB = b.entity->layer();
  p.point = point;
  p.normal = normal;
  p.relative = relative;
  p.trigger = trigger;
}

uint32_t* ContactTracker::findSlot(uint64_t key) {
  const size_t mask = keys_.size() - 1;
  // Linear probing; it terminates because at least half the slots are empty. Insertion must use
  // the same hash and step.
  for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;; i = (i + 1) & mask) {
    if (keys_[i] == key) return &places_[i];
    if (keys_[i] == 0) return nullptr;
  }
}

void ContactTracker::reindex() {
  // Grows by doubling and never shrinks.
  size_t size = keys_.size();
  while (pairs_.size() * 2 > size) size *= 2;
  keys_.assign(size, 0);
  places_.assign(size, 0);
  const size_t mask = size - 1;
  for (uint32_t n = 0; n < pairs_.size(); ++n) {
    size_t i = (pairs_[n].key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
    while (keys_[i] != 0) i = (i + 1) & mask;
    keys_[i] = pairs_[n].key;
    places_[i] = n;
  }
}

bool ContactTracker::listens(const Entity* e, bool trigger) {
  if (!e) return false;
  const uint32_t hook = trigger ? hook::Trigger : hook::Contact;
  // Looks only at the type's hooks; whether a component is enabled and alive is checked on
  // delivery.
  for (auto& c : e->components())
    if (c->type().hooks & hook) return true;
  return false;
}

void ContactTracker::deliver(Entity* to, Phase phase, bool trigger, const Contact& c) {
  if (!to) return;
  const uint32_t hook = trigger ? hook::Trigger : hook::Contact;
  const auto& comps = to->components();
  // By index: a handler may add components.
  for (size_t i = 0; i < comps.size(); ++i) {
    // Checked before each component, since the previous handler may have destroyed or deactivated
    // the entity.
    if (to->destroyed() || !to->active()) return;
    Component* comp = comps[i].get();
    if (!(comp->type().hooks & hook) || !comp->enabled || !comp->alive()) continue;
    switch (phase) {
      case Phase::Begin: trigger ? comp->triggerBegin(c) : comp->contactBegin(c); break;
      case Phase::Stay: trigger ? comp->triggerStay(c) : comp->contactStay(c); break;
      case Phase::End: trigger ? comp->triggerEnd(c) : comp->contactEnd(c); break;
    }
  }
}

void ContactTracker::report(Pair& p, Phase phase) {
  // Begin and stay come in the step the pair was seen, when both entities still exist.
  const bool current = phase != Phase::End;
  // By the end phase the plain pointers may be stale, so the references are resolved instead;
  // listens() and deliver() accept null.
  Entity* a = current ? p.a.entity : p.refA.get();
  Entity* b = current ? p.b.entity : p.refB.get();
  Entity* bodyA = current ? p.a.body : p.refBodyA.get();
  Entity* bodyB = current ? p.b.body : p.refBodyB.get();
  // When a collider touches its own body's entity, that entity already hears of it as the other
  // side.
  if (bodyA == b) bodyA = nullptr;
  if (bodyB == a) bodyB = nullptr;
  // Most blocks hear nothing: build a side's report only when someone there listens.
  if (listens(a, p.trigger) || listens(bodyA, p.trigger)) {
    Contact forA{b, p.tagB, p.layerB, p.point, p.normal, p.relative};
    deliver(a, phase, p.trigger, forA);
    deliver(bodyA, phase, p.trigger, forA);
  }
  if (listens(b, p.trigger) || listens(bodyB, p.trigger)) {
    Contact forB{a, p.tagA, p.layerA, p.point, -p.normal, -p.relative};
    deliver(b, phase, p.trigger, forB);
    deliver(bodyB, phase, p.trigger, forB);
  }
}

void ContactTracker::afterStep(b2World& world) {
  // The new stamp makes every pair count as unseen until record() meets it again.
  ++stamp_;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) collect(*c);

  bool ended = false;
  const size_t n = pairs_.size();
  for (size_t i = 0; i < n; ++i) {
    Pair& p = pairs_[i];
    if (p.seen != stamp_) {
      report(p, Phase::End);
      ended = true;
    } else if (p.fresh) {
      report(p, Phase::Begin);
    }
  }
  // Stays go out in a second pass, after all of this step's ends and begins.
  for (size_t i = 0; i < n; ++i) {
    Pair& p = pairs_[i];
    if (p.seen == stamp_ && !p.fresh) report(p, Phase::Stay);
  }
  // Cleared only after the stay pass, so a new pair gets its begin now and its first stay next
  // step.
  for (size_t i = 0; i < n; ++i) pairs_[i].fresh = false;
  if (ended) {
    // Erasing waits until the callbacks are done, as report() holds references into pairs_. It
    // shifts the later pairs, so their stored indices must be rebuilt.
    std::erase_if(pairs_, [this](const Pair& p) { return p.seen != stamp_; });
    reindex();
  }
}

}  // namespace zop::physics
