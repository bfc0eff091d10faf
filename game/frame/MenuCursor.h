#pragma once
// A pointer beside whichever control has the focus, so keyboard and pad players always see where
// they are. It swings gently towards the control and hides while nothing has the focus. Its
// entity sits under a canvas with an Image; the Rect is placed by this component.
#include "engine/core/Reflect.h"

class MenuCursor final : public zop::Component {
 public:
  float gap = 14;   ///< canvas units between the pointer's tip and the control
  float swing = 8;  ///< how far it swings
  float speed = 6;  ///< radians per second

  void update() override;

  static void reflect(zop::Reflector<MenuCursor>& r) {
    r.field("gap", &MenuCursor::gap).field("swing", &MenuCursor::swing).field("speed", &MenuCursor::speed);
  }
};
