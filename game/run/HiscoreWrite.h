#pragma once
// A "Hi:" label: the stored high score of the difficulties it is set for (the last one set wins).
#include "engine/core/Reflect.h"

class HiscoreWrite final : public zop::Component {
 public:
  bool easy = true, normal = false, hard = false, chaos = false;
  int scoree = 0, scoren = 0, scoreh = 0, scorec = 0;

  void update() override;

  static void reflect(zop::Reflector<HiscoreWrite>& r) {
    r.field("easy", &HiscoreWrite::easy)
        .field("normal", &HiscoreWrite::normal)
        .field("hard", &HiscoreWrite::hard)
        .field("chaos", &HiscoreWrite::chaos);
  }
};
