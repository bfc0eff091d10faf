#pragma once
// A score pop-up's number, on a world-space text: shows the points of the last "ScoreUp".
#include "engine/core/Reflect.h"

class ScoreUInumber final : public zop::Component {
 public:
  int upscore = 0;
  bool brack = false;  ///< black digits, for light backgrounds

  void start() override;

  static void reflect(zop::Reflector<ScoreUInumber>& r) {
    r.field("upscore", &ScoreUInumber::upscore).field("brack", &ScoreUInumber::brack);
  }

 private:
  zop::Routine Tien();
};
