#pragma once
// How the interface canvas meets the window. The canvas keeps the reference 1920 x 1080 in view
// at one uniform scale and grows along the longer side: a 16:9 window shows exactly 1920 x 1080
// units, a 4:3 one 1920 x 1440. Canvas units have their origin at the bottom-left; window pixels
// at the top-left, y down (as SDL reports them).
#include <algorithm>

#include "engine/core/Math.h"

namespace zop {

struct CanvasScaler {
  static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

  /// Window pixels per canvas unit.
  static float scale(Vec2 window) {
    if (window.x <= 0 || window.y <= 0) return 1;
    return std::min(window.x / kReferenceWidth, window.y / kReferenceHeight);
  }
  /// Canvas units the window shows.
  static Vec2 size(Vec2 window) {
    float s = scale(window);
    return window.x <= 0 || window.y <= 0 ? Vec2{kReferenceWidth, kReferenceHeight} : window / s;
  }
  static Vec2 windowToCanvas(Vec2 pixel, Vec2 window) {
    float s = scale(window);
    return {pixel.x / s, (window.y - pixel.y) / s};
  }
  static Vec2 canvasToWindow(Vec2 canvas, Vec2 window) {
    float s = scale(window);
    return {canvas.x * s, window.y - canvas.y * s};
  }
};

}  // namespace zop
