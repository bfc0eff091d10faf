/*
 * Keeps each transform's world matrix as a cache that is rebuilt on demand. The local setters
 * store a value and call invalidate, which marks the whole subtree dirty; the next world read
 * rebuilds the matrix, asking the parent for its own first. The world setters convert into the
 * parent's space and then go through the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace zop {

void Transform::invalidate() {
  // Counts even when the cache is already dirty, so two moves with no read between them still show
  // as two changes.
  ++version_;
  if (dirty_) {
    // A dirty transform has only dirty descendants, but they still need their versions bumped.
    for (auto* c : children_) c->invalidate();
    return;
  }
  dirty_ = true;
  for (auto* c : children_) c->invalidate();
}

void Transform::reset() {
  localPos_ = {};
  localRot_ = 0;
  localScale_ = {1, 1};
  parent_ = nullptr;
  children_.clear();
  dirty_ = true;
  // Goes on counting instead of returning to 0, so a version remembered from before the reset does
  // not match.
  ++version_;
}

void Transform::setLocalPosition(Vec3 p) { localPos_ = p; invalidate(); }
void Transform::setLocalRotation(float deg) { localRot_ = deg; invalidate(); }
void Transform::setLocalScale(Vec2 s) { localScale_ = s; invalidate(); }

const Transform::World2D& Transform::world() const {
  if (!dirty_) return world_;
  float r = localRot_ * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  // Local matrix: translate * rotate * scale.
  World2D l{cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y,
            localPos_.x, localPos_.y, localPos_.z, localRot_, localScale_};
  if (!parent_) {
    world_ = l;
  } else {
    const World2D& p = parent_->world();
    world_.a = p.a * l.a + p.c * l.b;
    world_.b = p.b * l.a + p.d * l.b;
    world_.c = p.a * l.c + p.c * l.d;
    world_.d = p.b * l.c + p.d * l.d;
    // A child at (1, 0) under a parent at (10, 0), turned 90 degrees and scaled by 2, has p.a = 0
    // and p.b = 2, so it lands at (10, 2).
    world_.tx = p.a * l.tx + p.c * l.ty + p.tx;
    world_.ty = p.b * l.tx + p.d * l.ty + p.ty;
    world_.z = p.z + l.z;
    world_.rot = p.rot + l.rot;
    world_.scale = {p.scale.x * l.scale.x, p.scale.y * l.scale.y};
  }
  dirty_ = false;
  return world_;
}

Vec3 Transform::position() const {
  const auto& w = world();
  return {w.tx, w.ty, w.z};
}
float Transform::rotation() const { return world().rot; }
Vec2 Transform::lossyScale() const { return world().scale; }

Vec2 Transform::toWorld(Vec2 p) const {
  const auto& w = world();
  return {w.a * p.x + w.c * p.y + w.tx, w.b * p.x + w.d * p.y + w.ty};
}

Vec2 Transform::toLocal(Vec2 p) const {
  const auto& w = world();
  float det = w.a * w.d - w.b * w.c;
  // A zero scale on either axis flattens the matrix and leaves no inverse; the origin is returned
  // instead of dividing by zero.
  if (std::fabs(det) < 1e-12f) return {0, 0};
  float x = p.x - w.tx, y = p.y - w.ty;
  return {(w.d * x - w.c * y) / det, (-w.b * x + w.a * y) / det};
}

void Transform::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  Vec2 l = parent_->toLocal(p.xy());
  setLocalPosition({l.x, l.y, p.z - parent_->position().z});
}

void Transform::setRotation(float deg) {
  setLocalRotation(parent_ ? deg - parent_->rotation() : deg);
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (auto* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since these values are worked out through the old parent.
  Vec3 pos = position();
  float rot = rotation();
  Vec2 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    // A world scale of 3 under a parent scaled by 2 gives 1.5 locally; under a zero scale the
    // world value is kept as it is.
    localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
    dirty_ = false;  // force the next invalidate to reach children
    invalidate();
    setRotation(rot);
    setPosition(pos);
  } else {
    dirty_ = false;
    invalidate();
  }
}

}  // namespace zop
