/*
 * Converts points between world units, the camera's viewport and screen pixels, with y pointing up
 * in all three. The conversions rest on viewRect, which centres viewSize on the entity; screen
 * points pass through viewport coordinates on the way in and out.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

ZOP_COMPONENT_NAMED(zop::Camera, "Camera")

namespace zop {

namespace {
// A degenerate viewport or height would divide by zero; keep them just above it.
float positive(float v) { return v > 1e-6f ? v : 1e-6f; }
}  // namespace

Vec2 Camera::screenSize() const {
  const Display* d = world().services().display;
  PixelSize s = d ? d->resolution() : Display::kDefaultDesktop;
  // At least one pixel each way, because screenToWorld divides by this.
  return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

Vec2 Camera::viewSize() const {
  Vec2 screen = screenSize();
  // The width follows from the viewport's shape in pixels: half of a 1920 x 1080 screen is 960 x
  // 1080, so a height of 15 shows about 13.3 units across.
  float aspect = positive(viewportSize.x) * screen.x / (positive(viewportSize.y) * screen.y);
  float h = positive(viewHeight);
  return {h * aspect, h};
}

void Camera::viewRect(Vec2& min, Vec2& max) const {
  Vec2 c = transform().position().xy(), half = viewSize() * 0.5f;
  min = c - half;
  max = c + half;
}

Vec2 Camera::worldToViewport(Vec2 world) const {
  Vec2 min, max;
  viewRect(min, max);
  return {(world.x - min.x) / (max.x - min.x), (world.y - min.y) / (max.y - min.y)};
}

Vec2 Camera::viewportToWorld(Vec2 v) const {
  Vec2 min, max;
  viewRect(min, max);
  return {min.x + v.x * (max.x - min.x), min.y + v.y * (max.y - min.y)};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
  Vec2 v = worldToViewport(world), screen = screenSize();
  return {(viewportPosition.x + v.x * positive(viewportSize.x)) * screen.x,
          (viewportPosition.y + v.y * positive(viewportSize.y)) * screen.y};
}

Vec2 Camera::screenToWorld(Vec2 p) const {
  Vec2 screen = screenSize();
  // Undoes worldToScreen in reverse order: offset first, then size.
  Vec2 v{(p.x / screen.x - viewportPosition.x) / positive(viewportSize.x),
         (p.y / screen.y - viewportPosition.y) / positive(viewportSize.y)};
  return viewportToWorld(v);
}

}  // namespace zop
