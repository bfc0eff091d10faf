#include "game/player/PlayerControl.h"

#include <algorithm>

namespace {
// Full tilt runs at 1.8 times the base speed.
float clampControl(float v) { return std::clamp(v, -1.8f, 1.8f); }
}  // namespace

PlayerControl PlayerControl::choose(const PlayerControlInputs& in) {
  // The keyboard axis overrides every analogue source as soon as it reads anything.
  if (in.android && in.axis == 0 && in.keyMode == 0 && !in.demo)
    return {clampControl(in.tiltX * 5 * in.gyro), in.tiltX, 1, true};
  if (in.keyMode == 1 && !in.demo && in.axis == 0) return {clampControl(2 * in.slider), in.slider, 1, true};
  // The Joy-Con is held sideways: tilting it towards the player is left.
  if (in.keyMode == 2 && !in.demo && in.axis == 0)
    return {clampControl(in.joyconY * -3 * in.gyro), in.joyconY, -1, true};
  if (in.demo) return {static_cast<float>(in.demoKey), static_cast<float>(in.demoKey), 1, false};
  return {in.axis, in.axis, 1, false};
}

int PlayerControl::direction() const {
  if (p > 0.05f) return s;
  if (p < -0.05f) return -s;
  return 0;
}
