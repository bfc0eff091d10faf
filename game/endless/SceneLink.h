#pragma once
// A button towards a screen that a build may not have yet (the endless ranking): it shows
// itself only when the game has a scene of that name, and then loads it.
#include <string>

#include "engine/core/Reflect.h"

class SceneLink final : public zop::Component {
 public:
  std::string Scene;  ///< the scene it leads to

  void activated() override;
  /// Loads `Scene`.
  void Open();

  static void reflect(zop::Reflector<SceneLink>& r) {
    r.field("Scene", &SceneLink::Scene).call("Open", &SceneLink::Open);
  }
};
