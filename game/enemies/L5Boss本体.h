#pragma once
// The level-5 boss body. Its break flag, up during the break sequence, clears the stage.
#include "engine/core/Reflect.h"

class L5Boss本体 final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;

  static void reflect(zop::Reflector<L5Boss本体>&) {}
};
