#pragma once
// The root of an interface: its children are laid out on a canvas of at least 1920 x 1080 units
// scaled to the window (see CanvasScaler.h) and drawn over the world. Canvases draw in rising
// sortOrder.
#include "engine/core/Reflect.h"

namespace zop {

class Canvas : public Component {
 public:
  int sortOrder = 0;

  /// The canvas an entity belongs to (itself or its nearest ancestor with one), or nullptr.
  static Canvas* of(const Entity& e);

  static void reflect(Reflector<Canvas>& r) { r.field("sortOrder", &Canvas::sortOrder); }

 private:
  friend class Interface;
  uint64_t sequence_ = 0;
};

}  // namespace zop
