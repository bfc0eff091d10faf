#pragma once
// A block that helps on easier difficulties: always there on EASY, on NORMAL or HARD only where
// the stage marks it so, never on CHAOS.
#include "engine/core/Reflect.h"

class OnlyEasyBlockScript final : public zop::Component {
 public:
  bool normal = false;  ///< kept on NORMAL
  bool hard = false;    ///< kept on HARD
  int level = 0;        ///< the stored difficulty, read at start

  void start() override;

  static void reflect(zop::Reflector<OnlyEasyBlockScript>& r) {
    r.field("normal", &OnlyEasyBlockScript::normal)
        .field("hard", &OnlyEasyBlockScript::hard)
        .field("level", &OnlyEasyBlockScript::level);
  }
};
