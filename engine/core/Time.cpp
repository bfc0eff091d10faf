#include "engine/core/Time.h"

#include <algorithm>

namespace zop {

int Time::beginFrame(double realSeconds) {
  realSeconds = std::clamp(realSeconds, 0.0, kMaxFrameTime);
  ++frame_;
  unscaledDelta_ = realSeconds;
  delta_ = realSeconds * scale_;
  time_ += delta_;
  unscaledTime_ += realSeconds;
  accumulator_ += delta_;
  // A tiny tolerance keeps 60 Hz frames from drifting a step late through rounding.
  int steps = 0;
  while (accumulator_ + 1e-9 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  return steps;
}

}  // namespace zop
