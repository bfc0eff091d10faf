#pragma once
// Keeps the four story high scores. Made in the first scene and kept for the whole run: outside
// the title and menu screens it follows the running difficulty's score live, storing a new
// record the frame it is reached, so a run that ends in game over keeps what it reached.
#include "engine/core/Reflect.h"

class HiScoreScript final : public zop::Component {
 public:
  static inline int easyhigh = 50000;
  static inline int normalhigh = 250000;
  static inline int hardhigh = 500000;
  static inline int chaoshigh = 1500000;
  int easynow = 0, normalnow = 0, hardnow = 0, chaosnow = 0;
  int Level = 0;

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<HiScoreScript>& r) {
    r.field("easynow", &HiScoreScript::easynow)
        .field("normalnow", &HiScoreScript::normalnow)
        .field("hardnow", &HiScoreScript::hardnow)
        .field("chaosnow", &HiScoreScript::chaosnow)
        .field("Level", &HiScoreScript::Level);
  }
};
