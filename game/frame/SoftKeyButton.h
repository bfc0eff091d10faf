#pragma once
// The control-scheme button: tilt and touch (keyboard on desktop), on-screen keys, right Joy-Con.
#include "engine/core/Reflect.h"

class SoftKeyButton final : public zop::Component {
 public:
  int V = 0;

  void start() override;
  /// Moves to the next scheme: 0 -> 1 -> 2 -> 0.
  void StringArgFunction();

  static void reflect(zop::Reflector<SoftKeyButton>& r) {
    r.field("V", &SoftKeyButton::V).call("StringArgFunction", &SoftKeyButton::StringArgFunction);
  }
};
