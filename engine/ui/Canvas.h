#pragma once
// The root of an interface: its children are laid out on a canvas of at least 1920 x 1080 units
// scaled to the window (see CanvasScaler.h) and drawn over the world. Canvases draw in rising
// sortOrder.
#include "engine/core/Reflect.h"

namespace zop {

class Canvas : public Component {
 public:
  int sortOrder = 0;
  /// false: arrows and Submit leave its controls alone and a click focuses only input fields,
  /// for screens whose arrows and Enter belong to the game (the course editor's cursor).
  bool keyNavigation = true;

  /// The canvas an entity belongs to (itself or its nearest ancestor with one), or nullptr.
  static Canvas* of(const Entity& e);

  static void reflect(Reflector<Canvas>& r) {
    r.field("sortOrder", &Canvas::sortOrder).field("keyNavigation", &Canvas::keyNavigation);
  }

 private:
  friend class Interface;
  uint64_t sequence_ = 0;
};

}  // namespace zop
