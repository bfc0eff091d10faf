#include "engine/input/Input.h"

namespace zop {

bool Input::held(std::string_view b) const {
  auto it = buttons_.find(b);
  return it != buttons_.end() && it->second.held;
}
bool Input::pressed(std::string_view b) const {
  auto it = buttons_.find(b);
  return it != buttons_.end() && it->second.pressed;
}
bool Input::released(std::string_view b) const {
  auto it = buttons_.find(b);
  return it != buttons_.end() && it->second.released;
}
float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::anyKey() const {
  if (pointerButton_.held || touches_ > 0) return true;
  for (auto& [n, b] : buttons_)
    if (b.held) return true;
  return false;
}

bool Input::anyKeyPressed() const {
  if (pointerButton_.pressed) return true;
  for (auto& [n, b] : buttons_)
    if (b.pressed) return true;
  return false;
}

void Input::setButton(std::string_view name, bool down) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  it->second.down = down;
  if (down) it->second.sawDown = true;
}

void Input::setAxis(std::string_view name, float value) {
  if (value > 1) value = 1;
  if (value < -1) value = -1;
  auto it = axes_.find(name);
  if (it == axes_.end()) axes_.emplace(std::string(name), value);
  else it->second = value;
}

void Input::setPointer(Vec2 canvas, bool down) {
  pointer_ = canvas;
  pointerButton_.down = down;
  if (down) pointerButton_.sawDown = true;
}

void Input::releaseAll() {
  for (auto& [n, b] : buttons_) b.down = false;
  for (auto& [n, v] : axes_) v = 0;
  pointerButton_.down = false;
  touchesFed_ = 0;
}

void Input::advance(Button& b) {
  // A press and release between two frames still holds the button for one frame.
  bool now = b.down || (b.sawDown && !b.held);
  b.pressed = now && !b.held;
  b.released = !now && b.held;
  b.held = now;
  b.sawDown = false;
}

void Input::beginFrame() {
  for (auto& [n, b] : buttons_) advance(b);
  advance(pointerButton_);
  touches_ = touchesFed_;
  typedThisFrame_ = std::move(typedFed_);
  typedFed_.clear();
}

}  // namespace zop
