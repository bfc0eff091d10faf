#pragma once
// Esc and the pad's back button press the screen's back button, just as a click would, so every
// way of leaving a screen runs the same calls. Only an active one answers (a hidden panel's stays
// quiet), not in the frame it was shown (the press that closed a panel is not also the screen's),
// and not while a text field is being typed into: there Esc only ends the typing.
#include <cstdint>

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class BackButton final : public zop::Component {
 public:
  zop::CompRef<zop::Button> button;  ///< none: the Button on its own entity

  void activated() override;
  void update() override;

  static void reflect(zop::Reflector<BackButton>& r) { r.field("button", &BackButton::button); }

 private:
  bool typing_ = false;  // a field was being edited at the last update
  uint64_t shownIn_ = UINT64_MAX;
};
