#pragma once
#include "engine/physics/Collider.h"

namespace zop {

/// A rectangle of `size` (local units, scaled by the transform) centred on `offset`.
class BoxCollider final : public Collider {
 public:
  Vec2 size{1, 1};

  void outline(ShapeSink& sink) const override;
  bool mirrorSymmetric() const override { return offset == Vec2{}; }
  bool worldBox(Rect& out) const override;

  static void reflect(Reflector<BoxCollider>& r) {
    reflectCommon(r);
    r.field("size", &BoxCollider::size);
  }

 private:
  void corners(Vec2 out[4]) const;
};

}  // namespace zop
