/*
 * Shifts the line's points by the offset, takes them through the entity's transform to world space
 * and hands them to the sink as one open chain.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace zop {

void EdgeCollider::outline(ShapeSink& sink) const {
  std::vector<Vec2> world;
  world.reserve(points.size());
  for (Vec2 p : points) world.push_back(transform().toWorld(p + offset));
  sink.chain(world.data(), static_cast<int>(world.size()));
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::EdgeCollider, "EdgeCollider")
