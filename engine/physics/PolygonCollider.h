#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace zop {

/// A convex polygon of 3 to 8 `points` (local units, moved by `offset`). Other point sets are
/// replaced by their convex hull; one that still does not fit is left out, with a log line.
class PolygonCollider final : public Collider {
 public:
  std::vector<Vec2> points;

  void outline(ShapeSink& sink) const override;

  static void reflect(Reflector<PolygonCollider>& r) {
    reflectCommon(r);
    r.field("points", &PolygonCollider::points);
  }
};

}  // namespace zop
