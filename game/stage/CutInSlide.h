#pragma once
// A banner that slides across the stage camera's view: in from `from`, rests at `rest`, out to
// `to` (offsets from the camera's centre), then removes itself. It rides with the camera, so it
// stays put on screen while the view scrolls.
#include "engine/core/Reflect.h"

class CutInSlide final : public zop::Component {
 public:
  zop::Vec2 from{24, 2};
  zop::Vec2 rest{0, 2};
  zop::Vec2 to{-24, 2};
  float slideIn = 0.35f;   ///< seconds to come in
  float hold = 2.4f;       ///< seconds at rest
  float slideOut = 0.3f;   ///< seconds to leave

  void start() override;
  void update() override;

  /// Its offset from the camera `t` seconds after it appeared.
  zop::Vec2 offsetAt(float t) const;

  static void reflect(zop::Reflector<CutInSlide>& r) {
    r.field("from", &CutInSlide::from)
        .field("rest", &CutInSlide::rest)
        .field("to", &CutInSlide::to)
        .field("slideIn", &CutInSlide::slideIn)
        .field("hold", &CutInSlide::hold)
        .field("slideOut", &CutInSlide::slideOut);
  }

 private:
  void place();
  float age_ = 0;
};
