#pragma once
// The five endless stages' best distances on a menu screen, "Hi:123.4m" each.
#include "engine/core/Reflect.h"

namespace zop {
class Text;
}

class EndlessScoreWrite final : public zop::Component {
 public:
  zop::CompRef<zop::Text> l1, l2, l3, l4, l5;

  void start() override;

  static void reflect(zop::Reflector<EndlessScoreWrite>& r) {
    r.field("l1", &EndlessScoreWrite::l1)
        .field("l2", &EndlessScoreWrite::l2)
        .field("l3", &EndlessScoreWrite::l3)
        .field("l4", &EndlessScoreWrite::l4)
        .field("l5", &EndlessScoreWrite::l5);
  }
};
