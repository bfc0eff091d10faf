#pragma once
// The Joy-Con search as a component: its entity starts inactive, and activating it starts
// looking for controllers (boot waits for that before it asks about a right Joy-Con).
#include "engine/core/Reflect.h"

namespace zop {

class JoyCons;

class JoyConManager final : public Component {
 public:
  void activated() override;
  /// The Joy-Cons the game sees.
  JoyCons& joyCons() const;
  static void reflect(Reflector<JoyConManager>&) {}
};

}  // namespace zop
