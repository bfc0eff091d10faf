#pragma once
// A block that stands until the boss of its stage is beaten: it goes on the first frame it sees
// that boss's break flag up.
#include "engine/core/Reflect.h"

class BossBreakBlock final : public zop::Component {
 public:
  void update() override;

  static void reflect(zop::Reflector<BossBreakBlock>&) {}
};
