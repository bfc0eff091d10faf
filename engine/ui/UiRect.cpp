/*
 * Works out canvas rectangles from anchors, pivot, position and size.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::UiRect, "Rect")

namespace zop {

CanvasRect UiRect::place(const CanvasRect& p) const {
  const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  CanvasRect r;
  r.w = (ax1 - ax0) + size.x;
  r.h = (ay1 - ay0) + size.y;
  const float pivotX = ax0 + (ax1 - ax0) * pivot.x + position.x;
  const float pivotY = ay0 + (ay1 - ay0) * pivot.y + position.y;
  // Steps back from the pivot to the left edge: in a parent 1000 wide at x 0, with anchors and
  // pivot at 0.5, position 30 and size 200, the pivot is at 530 and x is 430.
  r.x = pivotX - pivot.x * r.w;
  r.y = pivotY - pivot.y * r.h;
  return r;
}

CanvasRect UiRect::placeEntity(const Entity& e, const CanvasRect& parent) {
  if (const UiRect* r = e.get<UiRect>()) return r->place(parent);
  Vec3 p = e.transform().localPosition();
  Vec2 c = parent.centre();
  return {c.x + p.x, c.y + p.y, 0, 0};
}

}  // namespace zop
