#pragma once
// Game time. The time scale slows game time: the frame time and the number of physics steps per
// real second scale with it, while each step stays `fixedStep` of game time (0 pauses physics).
#include <algorithm>
#include <cstdint>

namespace zop {

class Time {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;  ///< a stall never turns into a burst of steps
  static constexpr double kMinFrameTime = 1.0 / 60.0; ///< frames are capped at 60 per second

  /// Game seconds of the current frame (real frame time times the time scale).
  float deltaTime() const { return static_cast<float>(delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
  /// Game seconds since the world began.
  double time() const { return time_; }
  /// Real seconds of all frames so far (the time scale does not touch it).
  double unscaledTime() const { return unscaledTime_; }
  /// Game seconds of physics simulated so far (a multiple of the fixed step).
  double fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frame_; }
  float timeScale() const { return scale_; }
  /// How far game time has run past the last physics step, as a fraction of a step (0 to 1).
  float stepBlend() const { return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0)); }
  void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }

  /// Starts a frame of `realSeconds`; returns how many physics steps it holds.
  int beginFrame(double realSeconds);
  /// A new scene starts on a physics step boundary, so it plays the same however long the
  /// scene before it ran.
  void restartSteps() { accumulator_ = 0; }
  /// Marks one physics step done.
  void stepDone() { fixedTime_ += kFixedStep; }

 private:
  double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
  uint64_t frame_ = 0;
  float scale_ = 1;
};

}  // namespace zop
