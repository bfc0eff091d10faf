#pragma once
// The continue screen after a game over: continue from the retry point, or give up.
#include <string>

#include "engine/core/Reflect.h"

class GameoverContinueScript final : public zop::Component {
 public:
  std::string Level;

  void start() override;
  /// 0 gives up (to the title); any other value continues from the retry point.
  void StringArgFunction(int a);

  static void reflect(zop::Reflector<GameoverContinueScript>& r) {
    r.field("Level", &GameoverContinueScript::Level)
        .call("StringArgFunction", &GameoverContinueScript::StringArgFunction);
  }
};
