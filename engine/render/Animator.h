#pragma once
// Plays the states of its controller on the Sprite of its entity. Parameters (bool, trigger,
// float) steer the transitions; `speed` scales its time (0 freezes it). The renderer advances
// every animator once a frame, after the game's updates, with game time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/AnimatorController.h"

namespace zop {

class Sprite;

class Animator : public Component {
 public:
  AnimatorControllerRef controller;
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Stays set until a transition that tests it fires (then it is used up) or it is reset.
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Jumps to a state now, from its first frame; false when there is no such state.
  bool play(std::string_view state);
  void SetSpeed(float s) { speed = s; }

  /// The state playing ("" without a controller).
  const std::string& state() const;
  bool inState(std::string_view name) const { return state() == name; }
  /// How many times the state's sequence has played (0.5: half way through the first time).
  float normalizedTime() const;
  /// Index of the frame shown within the state.
  int frameIndex() const { return frame_; }

  /// One step of `dt` game seconds: transitions, then time, then the sprite's frame.
  void advance(float dt);

  static void reflect(Reflector<Animator>& r) {
    r.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .call("SetTrigger", &Animator::SetTrigger)
        .call("ResetTrigger", &Animator::ResetTrigger)
        .call("SetSpeed", &Animator::SetSpeed)
        .call("Play", &Animator::playByName);
  }

 private:
  void playByName(std::string s) { play(s); }
  bool ready();
  AnimParam* find(std::string_view name, ParamKind kind) const;
  bool holds(const AnimTransition& t) const;
  void enter(int state);
  void show();

  const AnimatorController* bound_ = nullptr;
  std::vector<float> values_;  // one per parameter: bools and triggers as 0 / 1
  int state_ = -1;
  float time_ = 0;             // seconds into the state (scaled by speed)
  int frame_ = 0;
  int lastEventFrame_ = -1;
  long long lastLoop_ = 0;
  mutable std::vector<std::string> warned_;
};

}  // namespace zop
