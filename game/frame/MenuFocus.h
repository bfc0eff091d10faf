#pragma once
// Gives its control the keyboard and pad focus when its screen or panel opens, so Enter and the
// arrows work at once. Focus hands it the focus at any time (a closing panel giving it back).
#include "engine/core/Reflect.h"

class MenuFocus final : public zop::Component {
 public:
  bool onOpen = true;  ///< take the focus whenever the entity becomes active

  void activated() override;
  void Focus();

  static void reflect(zop::Reflector<MenuFocus>& r) {
    r.field("onOpen", &MenuFocus::onOpen).call("Focus", &MenuFocus::Focus);
  }
};
