/*
 * Runs a sprite state machine. The parameter setters, play() and advance() first call ready(),
 * which clears the parameters and enters the start state whenever the controller differs from the
 * last one bound. advance() then fires at most one transition, moves the clock, derives the frame
 * from it and sends the events now due. Setters only write values_, indexed like the controller's
 * params, which holds() reads at the next advance(); enter() resets the playback state that
 * advance() keeps.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

ZOP_COMPONENT_NAMED(zop::Animator, "Animator")

namespace zop {

namespace {
const std::string kNone;
}

bool Animator::ready() {
  const AnimatorController* c = controller.controller.get();
  if (c != bound_) {
    bound_ = c;
    values_.assign(c ? c->params.size() : 0, 0.0f);
    state_ = -1;
    if (c) enter(c->start);
  }
  return bound_ != nullptr;
}

AnimParam* Animator::find(std::string_view name, ParamKind kind) const {
  const AnimatorController* c = controller.controller.get();
  int i = c ? c->param(name) : -1;
  if (i >= 0 && c->params[static_cast<size_t>(i)].kind == kind)
    return const_cast<AnimParam*>(&c->params[static_cast<size_t>(i)]);
  // Warned once per name, as game code may ask every frame.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    logParts(entity().name(), ": animator has no ",
             kind == ParamKind::Bool ? "bool" : kind == ParamKind::Trigger ? "trigger" : "float", " parameter '",
             name, "'");
  }
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!ready()) return;
  // find() returns a pointer into params, so its distance from params.data() is the index into
  // values_.
  if (AnimParam* p = find(name, ParamKind::Bool)) values_[static_cast<size_t>(p - bound_->params.data())] = value;
}

bool Animator::GetBool(std::string_view name) const {
  // A const getter cannot bind, so every name reads false until a setter, play() or advance() has
  // called ready().
  if (!bound_) return false;
  int i = bound_->param(name);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string name) {
  if (!ready()) return;
  if (AnimParam* p = find(name, ParamKind::Trigger)) values_[static_cast<size_t>(p - bound_->params.data())] = 1;
}

void Animator::ResetTrigger(std::string name) {
  if (!ready()) return;
  if (AnimParam* p = find(name, ParamKind::Trigger)) values_[static_cast<size_t>(p - bound_->params.data())] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!ready()) return;
  if (AnimParam* p = find(name, ParamKind::Float)) values_[static_cast<size_t>(p - bound_->params.data())] = value;
}

float Animator::GetFloat(std::string_view name) const {
  if (!bound_) return 0;
  int i = bound_->param(name);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

bool Animator::play(std::string_view name) {
  if (!ready()) return false;
  int s = bound_->state(name);
  if (s < 0) {
    logParts(entity().name(), ": animator has no state '", name, "'");
    return false;
  }
  enter(s);
  return true;
}

const std::string& Animator::state() const {
  return bound_ && state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : kNone;
}

float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0;
  const AnimState& s = bound_->states[static_cast<size_t>(state_)];
  // 0.75 s at 8 fps is 6 frames; with 4 frames in the state that is 1.5 plays.
  return time_ * s.fps / static_cast<float>(s.frames.size());
}

bool Animator::holds(const AnimTransition& t) const {
  if (t.after >= 0 && normalizedTime() < t.after) return false;
  for (const AnimCondition& c : t.when) {
    float v = values_[static_cast<size_t>(c.param)];
    switch (c.test) {
      case AnimCondition::Test::IsTrue: if (v == 0) return false; break;
      case AnimCondition::Test::IsFalse: if (v != 0) return false; break;
      case AnimCondition::Test::Above: if (!(v > c.value)) return false; break;
      case AnimCondition::Test::Below: if (!(v < c.value)) return false; break;
    }
  }
  return true;
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  frame_ = 0;
  // -1 lies below frame 0, so events on the first frame are still due.
  lastEventFrame_ = -1;
  lastLoop_ = 0;
  show();
}

void Animator::show() {
  const AnimState& s = bound_->states[static_cast<size_t>(state_)];
  if (Sprite* sprite = get<Sprite>()) sprite->sprite = s.frames[static_cast<size_t>(frame_)];
}

void Animator::advance(float dt) {
  if (!ready()) return;
  // Any-state transitions first, then the state's own, each list in data order; one per frame.
  for (int pass = 0; pass < 2; ++pass) {
    bool moved = false;
    for (const AnimTransition& t : bound_->transitions) {
      if ((pass == 0) != (t.from < 0) || (t.from >= 0 && t.from != state_)) continue;
      // Without this, an any-state transition whose condition stays true would re-enter its own
      // state each frame and hold it at the start. One with a trigger may restart it, since firing
      // uses the trigger up.
      if (t.from < 0 && t.to == state_ && !t.usesTrigger) continue;
      if (!holds(t)) continue;
      // Only the transition that fires spends its triggers; one that failed holds() leaves them
      // set.
      for (const AnimCondition& c : t.when)
        if (bound_->params[static_cast<size_t>(c.param)].kind == ParamKind::Trigger) values_[static_cast<size_t>(c.param)] = 0;
      enter(t.to);
      moved = true;
      break;
    }
    if (moved) break;
  }

  // Looked up after the transitions, so a state entered just now gets this frame's step.
  const AnimState& s = bound_->states[static_cast<size_t>(state_)];
  const float step = dt * speed;
  if (step > 0 && std::isfinite(step)) time_ += step;
  const int n = static_cast<int>(s.frames.size());
  long long played = static_cast<long long>(std::floor(time_ * s.fps));
  long long loop = played / n;
  // With 4 frames at 8 fps, 0.8 s gives played 6 and loop 1: frame 2 when looping, the last frame,
  // 3, when not.
  int frame = s.loop ? static_cast<int>(played % n) : static_cast<int>(std::min<long long>(played, n - 1));
  if (loop != lastLoop_ && s.loop) lastEventFrame_ = -1;  // a new pass fires its events again
  lastLoop_ = loop;
  if (frame != frame_) {
    frame_ = frame;
    show();
  }
  // Events of every frame reached since the last look, so a slow frame skips none.
  for (const AnimEvent& e : s.events) {
    if (e.frame > lastEventFrame_ && e.frame <= frame_) {
      // A message sent for an earlier event may have destroyed this entity.
      if (!alive()) return;
      world().sendMessage(entity(), e.call, e.arg);
    }
  }
  lastEventFrame_ = std::max(lastEventFrame_, frame_);
}

}  // namespace zop
