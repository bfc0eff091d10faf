#pragma once
// A button for holding: it calls `onDown` when pressed, `onExit` once if the pointer slides off
// while held, and `onUp` when let go (on it or not). On-screen arrows and place buttons.
#include "engine/ui/Selectable.h"

namespace zop {

class HoldButton : public Selectable {
 public:
  UiCall onDown, onUp, onExit;

  void pointerPress(Vec2) override;
  void pointerMove(Vec2 p) override;
  void pointerRelease(Vec2) override;
  /// Keys have their own bindings on the screens that use these.
  void submit() override {}

  static void reflect(Reflector<HoldButton>& r) {
    reflectCommon(r);
    r.field("onDown", &HoldButton::onDown).field("onUp", &HoldButton::onUp).field("onExit", &HoldButton::onExit);
  }

 private:
  bool left_ = false;
};

}  // namespace zop
