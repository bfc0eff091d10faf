#pragma once
// The retry-point marker: a continue after a game over restarts the scene that carries it.
#include <string>

#include "engine/core/Reflect.h"

class SaveContinueLevelScript final : public zop::Component {
 public:
  std::string Continue;
  void start() override;
  static void reflect(zop::Reflector<SaveContinueLevelScript>& r) {
    r.field("Continue", &SaveContinueLevelScript::Continue);
  }
};
