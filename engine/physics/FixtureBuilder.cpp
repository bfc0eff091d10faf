/*
 * Takes shapes in world space, moves their points into the body's own coordinates, checks them and
 * only then creates Box2D fixtures. The checks come first because Box2D asserts on bad shapes; a
 * shape that fails is counted in rejected_ and adds nothing. The fixtures made by a builder share
 * one owner and one material, and go into the caller's list in the order they were created.
 * addBox() is the direct way for boxes already in body coordinates, and signals a refusal with
 * nullptr.
 */
#include "engine/physics/FixtureBuilder.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/Geometry.h"

namespace zop::physics {

namespace {
b2FixtureDef fixtureDef(const b2Shape& shape, FixtureOwner& owner, Material m) {
  b2FixtureDef d;
  d.shape = &shape;
  d.density = 1;  // only spreads the mass: bodies set their own
  d.friction = std::isfinite(m.friction) && m.friction >= 0 ? m.friction : 0;
  d.restitution = std::isfinite(m.bounciness) && m.bounciness >= 0 ? m.bounciness : 0;
  d.isSensor = m.trigger;
  // The fixture keeps this address, so the owner must stay in place for as long as the fixture
  // exists.
  d.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
  return d;
}
}  // namespace

Vec2 FixtureBuilder::local(Vec2 w) const {
  b2Vec2 p = body_.GetLocalPoint(b2Vec2(w.x, w.y));
  return {p.x, p.y};
}

void FixtureBuilder::make(const b2Shape& shape) {
  b2FixtureDef d = fixtureDef(shape, owner_, material_);
  // CreateFixture clones the shape, so callers can pass one that lives on their stack.
  out_.push_back(body_.CreateFixture(&d));
}

void FixtureBuilder::polygon(const Vec2* points, int count) {
  std::vector<Vec2> l;
  l.reserve(count);
  for (int i = 0; i < count; ++i) l.push_back(local(points[i]));
  std::vector<Vec2> hull = geometry::convexHull(l.data(), count);
  // This must come before the copy below: v has a fixed size, and a larger hull would run past its
  // end.
  if (hull.empty() || hull.size() > b2_maxPolygonVertices) {
    ++rejected_;
    return;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i] = {hull[i].x, hull[i].y};
  b2PolygonShape s;
  s.Set(v, static_cast<int32>(hull.size()));
  make(s);
}

void FixtureBuilder::circle(Vec2 centre, float radius) {
  Vec2 c = local(centre);
  if (!geometry::finite(c) || !std::isfinite(radius) || radius < geometry::kMinHalfExtent) {
    ++rejected_;
    return;
  }
  b2CircleShape s;
  s.m_p = {c.x, c.y};
  s.m_radius = radius;
  make(s);
}

void FixtureBuilder::chain(const Vec2* points, int count) {
  std::vector<Vec2> l;
  l.reserve(count);
  for (int i = 0; i < count; ++i) l.push_back(local(points[i]));
  std::vector<Vec2> p = geometry::cleanPolyline(l.data(), count);
  if (p.empty()) {
    ++rejected_;
    return;
  }
  if (p.size() == 2) {
    b2EdgeShape s;
    s.SetTwoSided({p[0].x, p[0].y}, {p[1].x, p[1].y});
    make(s);
    return;
  }
  std::vector<b2Vec2> v;
  for (Vec2 q : p) v.push_back({q.x, q.y});
  // The ends continue straight on, so nothing snags where the line stops.
  b2Vec2 prev = v[0] + (v[0] - v[1]);
  // With last points (2, 0) and (3, 0) this gives (4, 0).
  b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
  b2ChainShape s;
  s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
  make(s);
}

b2Fixture* addBox(b2Body& body, const Rect& r, FixtureOwner& owner, Material material) {
  float hx = (r.x1 - r.x0) * 0.5f, hy = (r.y1 - r.y0) * 0.5f;
  // A reversed rect has negative half extents and is refused too.
  if (!std::isfinite(hx) || !std::isfinite(hy) || !std::isfinite(r.x0) || !std::isfinite(r.y0) ||
      hx < geometry::kMinHalfExtent || hy < geometry::kMinHalfExtent)
    return nullptr;
  b2PolygonShape s;
  s.SetAsBox(hx, hy, b2Vec2(r.x0 + hx, r.y0 + hy), 0);
  b2FixtureDef d = fixtureDef(s, owner, material);
  return body.CreateFixture(&d);
}

}  // namespace zop::physics
