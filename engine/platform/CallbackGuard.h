#pragma once
// Ties store callbacks to their owner: when the guard goes (its component with it), is reset,
// or its `wanted` check says no, callbacks given with it are dropped instead of running into a
// freed or finished object. A component holds one as a member, checking alive():
//   CallbackGuard guard{[this] { return alive(); }};
// so a result arriving after its entity was destroyed, but before it was freed, is dropped too.
#include <functional>
#include <memory>

namespace zop {

class CallbackGuard final {
 public:
  struct State {
    std::function<bool()> wanted;
  };

  CallbackGuard() = default;
  /// `wanted` is asked on the main thread, only while the guard exists.
  explicit CallbackGuard(std::function<bool()> wanted) : state_(std::make_shared<State>(State{std::move(wanted)})) {}
  // A copy is another owner, with callbacks (and no check) of its own.
  CallbackGuard(const CallbackGuard&) {}
  CallbackGuard& operator=(const CallbackGuard&) { return *this; }

  /// Drops every callback given with this guard so far.
  void reset() { state_ = std::make_shared<State>(State{std::move(state_->wanted)}); }
  /// What a store keeps to know whether the owner still wants its results.
  std::weak_ptr<const State> handle() const { return state_; }
  /// Whether a callback given with `handle` may still run.
  static bool wants(const std::weak_ptr<const State>& handle) {
    const auto state = handle.lock();
    return state && (!state->wanted || state->wanted());
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zop
