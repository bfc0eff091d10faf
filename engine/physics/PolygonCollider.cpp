/*
 * Moves each local point by the offset, then through the entity's transform, and hands the sink
 * one polygon in world space.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace zop {

void PolygonCollider::outline(ShapeSink& sink) const {
  std::vector<Vec2> world;
  world.reserve(points.size());
  for (Vec2 p : points) world.push_back(transform().toWorld(p + offset));
  sink.polygon(world.data(), static_cast<int>(world.size()));
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::PolygonCollider, "PolygonCollider")
