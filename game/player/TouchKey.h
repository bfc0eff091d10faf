#pragma once
// An on-screen key that acts the moment it is touched, not when the finger lifts as a Button
// does: a jump pressed on release would come too late to feel like a key. It also answers to
// any other finger, so the slider can be held while jumping.
#include <cstdint>

#include "engine/ui/Selectable.h"

class TouchKey final : public zop::Selectable {
 public:
  void update() override;
  void pointerPress(zop::Vec2) override { press(); }
  /// Keys only answer to touch; the keyboard has its own buttons for the same actions.
  void submit() override {}

  static void reflect(zop::Reflector<TouchKey>& r) { reflectCommon(r); }

 private:
  void press();
  uint64_t pressedFrame_ = UINT64_MAX;  // the first finger arrives as the pointer too: once a frame
};
