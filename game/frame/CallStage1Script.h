#pragma once
// The difficulty menu's new-game buttons; also keeps a resumed run's difficulty.
#include "engine/core/Reflect.h"

class CallStage1Script final : public zop::Component {
 public:
  static inline int level = 0;
  static inline int coin = 0;

  /// Starts a new story run on difficulty `a` (0 EASY to 3 CHAOS).
  void StringArgFunction(int a);
  void update() override;

  static void reflect(zop::Reflector<CallStage1Script>& r) {
    r.call("StringArgFunction", &CallStage1Script::StringArgFunction);
  }
};
