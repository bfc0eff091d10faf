#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace zop {

/// An open line through 2 or more `points` (local units, moved by `offset`), solid from both
/// sides. It has no inside: a cast that starts on it does not count as starting inside.
class EdgeCollider final : public Collider {
 public:
  std::vector<Vec2> points;

  void outline(ShapeSink& sink) const override;

  static void reflect(Reflector<EdgeCollider>& r) {
    reflectCommon(r);
    r.field("points", &EdgeCollider::points);
  }
};

}  // namespace zop
