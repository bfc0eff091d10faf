#pragma once
// The scene button: loads the named scene, after a transition mask when one is set.
#include <string>

#include "engine/core/Reflect.h"

class CallSceneDebugButton final : public zop::Component {
 public:
  zop::TemplateRef mask;
  bool usemask = false;
  float time = 0;
  std::string Scene;

  void StringArgFunction(std::string scene);
  void Maskcall();

  static void reflect(zop::Reflector<CallSceneDebugButton>& r) {
    r.field("mask", &CallSceneDebugButton::mask)
        .field("usemask", &CallSceneDebugButton::usemask)
        .field("time", &CallSceneDebugButton::time)
        .field("Scene", &CallSceneDebugButton::Scene)
        .call("StringArgFunction", &CallSceneDebugButton::StringArgFunction)
        .call("Maskcall", &CallSceneDebugButton::Maskcall);
  }
};
