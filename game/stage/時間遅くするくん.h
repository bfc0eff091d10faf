#pragma once
// Holds the game's time scale at `time` every frame (slow motion below 1).
#include "engine/core/Reflect.h"

class 時間遅くするくん final : public zop::Component {
 public:
  float time = 1;

  void update() override;

  static void reflect(zop::Reflector<時間遅くするくん>& r) { r.field("time", &時間遅くするくん::time); }
};
