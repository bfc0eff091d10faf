#pragma once
// An orthographic camera centred on its entity. It shows `viewHeight` world units top to bottom
// (15 on a stage) in its viewport, a part of the screen given in 0..1 from the bottom-left.
// Screen points are pixels from the bottom-left of the window.
#include "engine/core/Reflect.h"

namespace zop {

class Camera : public Component {
 public:
  float viewHeight = 15;
  Vec2 viewportPosition{0, 0};
  Vec2 viewportSize{1, 1};
  int depth = 0;                        ///< cameras draw in rising depth
  Color background{0.36f, 0.66f, 0.94f, 1};
  bool clearBackground = true;
  LayerMask cullingMask{0xFFFFFFFFu};   ///< entity layers it draws

  /// World units shown across and up, for the current screen.
  Vec2 viewSize() const;
  /// The world rectangle it shows.
  void viewRect(Vec2& min, Vec2& max) const;
  Vec2 worldToScreen(Vec2 world) const;
  Vec2 screenToWorld(Vec2 screen) const;
  /// 0..1 across the camera's own viewport.
  Vec2 worldToViewport(Vec2 world) const;
  Vec2 viewportToWorld(Vec2 viewport) const;
  /// Pixels of the screen it converts for: the display's resolution (1920 x 1080 with none).
  Vec2 screenSize() const;

  static void reflect(Reflector<Camera>& r) {
    r.field("viewHeight", &Camera::viewHeight)
        .field("viewportPosition", &Camera::viewportPosition)
        .field("viewportSize", &Camera::viewportSize)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background)
        .field("clearBackground", &Camera::clearBackground)
        .field("cullingMask", &Camera::cullingMask);
  }

 private:
  friend class Renderer;
  uint64_t sequence_ = 0;
};

}  // namespace zop
