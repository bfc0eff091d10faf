#pragma once
// How a collider describes its shape to the physics world: in world units and world space.
#include "engine/core/Math.h"

namespace zop {

/// An axis-aligned rectangle in world space.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  /// A convex outline of 3 or more points (any winding; the hull is taken).
  virtual void polygon(const Vec2* points, int count) = 0;
  virtual void circle(Vec2 centre, float radius) = 0;
  /// An open line through the points, solid from both sides.
  virtual void chain(const Vec2* points, int count) = 0;
};

}  // namespace zop
