/*
 * Presents the circle at its world centre; absolute scales keep a mirrored radius positive, so 0.5
 * under scale (-2, 1) becomes 1.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace zop {

void CircleCollider::outline(ShapeSink& sink) const {
  Vec2 s = transform().lossyScale();
  sink.circle(transform().toWorld(offset), radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::CircleCollider, "CircleCollider")
