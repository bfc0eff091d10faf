#pragma once
// Lets the mouse drag its entity up and down: pressed on its collider, the entity's screen
// height follows the pointer while the button is held; its screen x and its z stay.
#include "engine/core/Reflect.h"

class MouseDrag final : public zop::Component {
 public:
  void update() override;

  static void reflect(zop::Reflector<MouseDrag>&) {}

 private:
  bool grabbed() const;
  bool dragging_ = false;
};
