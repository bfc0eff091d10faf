#pragma once
// An on/off box. A click or Submit flips it and makes its call with the new state (unless `arg`
// is set).
#include "engine/ui/Selectable.h"

namespace zop {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Color boxColor{1, 1, 1, 1};
  Color checkColor{0.2f, 0.6f, 0.3f, 1};

  /// Sets the state and makes the call if it changed.
  void SetIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn = on; }
  void submit() override {
    if (interactable) SetIsOn(!isOn);
  }

  static void reflect(Reflector<Toggle>& r) {
    reflectCommon(r);
    r.field("isOn", &Toggle::isOn)
        .field("boxColor", &Toggle::boxColor)
        .field("checkColor", &Toggle::checkColor)
        .call("SetIsOn", &Toggle::SetIsOn);
  }
};

}  // namespace zop
