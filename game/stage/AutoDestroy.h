#pragma once
// Removes its entity a fixed time after it starts: effects and debris clean up after themselves.
#include "engine/core/Reflect.h"

class AutoDestroy final : public zop::Component {
 public:
  float Destroytime = 4;  ///< lifetime in seconds

  void start() override;

  static void reflect(zop::Reflector<AutoDestroy>& r) { r.field("Destroytime", &AutoDestroy::Destroytime); }
};
