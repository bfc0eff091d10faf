#pragma once
#include "engine/physics/Collider.h"

namespace zop {

/// A circle of `radius` (scaled by the larger of the transform's scales) centred on `offset`.
class CircleCollider final : public Collider {
 public:
  float radius = 0.5f;

  void outline(ShapeSink& sink) const override;
  bool mirrorSymmetric() const override { return offset == Vec2{}; }

  static void reflect(Reflector<CircleCollider>& r) {
    reflectCommon(r);
    r.field("radius", &CircleCollider::radius);
  }
};

}  // namespace zop
