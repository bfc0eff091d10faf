/*
 * Derives four world corners from the box's size and offset, and builds both the polygon outline
 * and the unrotated rectangle test from them.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace zop {

// In local space the corners run counter-clockwise from the lower left; a mirroring scale reverses
// that order in the world.
void BoxCollider::corners(Vec2 out[4]) const {
  const Transform& t = transform();
  Vec2 h = size * 0.5f;
  out[0] = t.toWorld({offset.x - h.x, offset.y - h.y});
  out[1] = t.toWorld({offset.x + h.x, offset.y - h.y});
  out[2] = t.toWorld({offset.x + h.x, offset.y + h.y});
  out[3] = t.toWorld({offset.x - h.x, offset.y + h.y});
}

void BoxCollider::outline(ShapeSink& sink) const {
  Vec2 c[4];
  corners(c);
  sink.polygon(c, 4);
}

bool BoxCollider::worldBox(Rect& r) const {
  Vec2 c[4];
  corners(c);
  r.x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  r.x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  r.y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  r.y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  // Unrotated (or turned by a right angle): every corner lies on the bounding box's corners.
  constexpr float eps = 1e-5f;
  // A square turned by 45 degrees has its corners at the middles of its bounding box's sides, so
  // onX or onY fails there.
  for (Vec2 p : c) {
    bool onX = std::fabs(p.x - r.x0) < eps || std::fabs(p.x - r.x1) < eps;
    bool onY = std::fabs(p.y - r.y0) < eps || std::fabs(p.y - r.y1) < eps;
    if (!onX || !onY) return false;
  }
  return std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1);
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::BoxCollider, "BoxCollider")
