#pragma once
// A gate wired to a pressure switch: open while the switch's output is true. The gate's
// animation ("OPEN") carries the open and closed looks, and through BodyLayer its solidity.
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
}

class GENSYOKUBlockScript final : public zop::Component {
 public:
  zop::Animator* anim = nullptr;  ///< found at start
  bool buttonOn = false;          ///< the wired switch's output as of this frame
  bool open = false;
  zop::EntityRef Button;          ///< the entity carrying the wired SwitchScript

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<GENSYOKUBlockScript>& r) {
    r.field("buttonOn", &GENSYOKUBlockScript::buttonOn)
        .field("open", &GENSYOKUBlockScript::open)
        .field("Button", &GENSYOKUBlockScript::Button);
  }
};
