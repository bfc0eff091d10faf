#pragma once
// Position, rotation about z (degrees) and scale, local to the parent, with world forms cached.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace zop {

class Entity;

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPos_; }
  float localRotation() const { return localRot_; }
  Vec2 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(float degrees);
  void setLocalScale(Vec2 s);

  /// World position; z passes through parents additively.
  Vec3 position() const;
  /// World rotation in degrees.
  float rotation() const;
  /// World scale (product of the scales up the hierarchy).
  Vec2 lossyScale() const;
  void setPosition(Vec3 p);
  void setPosition(Vec2 p) { setPosition(Vec3(p, position().z)); }
  void setRotation(float degrees);
  void translate(Vec3 d) { setPosition(position() + d); }

  /// Maps a point from this transform's space to the world, and back.
  Vec2 toWorld(Vec2 local) const;
  Vec2 toLocal(Vec2 world) const;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  /// Re-parents; keeps the world position, rotation and scale when `keepWorld`.
  void setParent(Transform* parent, bool keepWorld = true);
  Entity& entity() const { return owner_; }
  /// Grows on every change of this transform or an ancestor; lets physics notice a teleport.
  uint32_t version() const { return version_; }
  /// Back to the origin with no parent or children (a pooled entity being reused).
  void reset();

 private:
  struct World2D { float a, b, c, d, tx, ty, z, rot; Vec2 scale; };
  const World2D& world() const;
  void invalidate();

  Entity& owner_;
  Vec3 localPos_;
  float localRot_ = 0;
  Vec2 localScale_{1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable World2D world_{};
  mutable bool dirty_ = true;
  uint32_t version_ = 0;
};

}  // namespace zop
