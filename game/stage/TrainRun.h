#pragma once
// A train's run: it waits at the platform, pulls away, holds `speed` and brakes to a stop
// `distance` further on. The locomotive and each carriage carry one with the same values, so
// they keep together without being joined. Velocity, not position, so riders are carried.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
}

class TrainRun final : public zop::Component {
 public:
  float speed = 5;       ///< world units per second at full run
  float distance = 100;  ///< from the start to the stop
  float accel = 2;       ///< units per second per second, pulling away and braking
  float wait = 1;        ///< seconds at the platform before it moves
  zop::AudioClipRef whistle;  ///< played as it pulls away

  void start() override;
  void physicsStep() override;

  static void reflect(zop::Reflector<TrainRun>& r) {
    r.field("speed", &TrainRun::speed)
        .field("distance", &TrainRun::distance)
        .field("accel", &TrainRun::accel)
        .field("wait", &TrainRun::wait)
        .field("whistle", &TrainRun::whistle);
  }

 private:
  zop::Rigidbody* body_ = nullptr;
  float startX_ = 0, clock_ = 0, velocity_ = 0;
  bool whistled_ = false, stopped_ = false;
};
