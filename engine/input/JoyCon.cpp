/*
 * Keeps the connected Joy-Cons, latches their buttons once per frame and passes rumbles on.
 * JoyCons owns the JoyCon objects; feeding finds one by id and stores raw state, which beginFrame
 * turns into held, pressed and released. A rumble travels the other way, from the JoyCon through
 * its owner to the recorder and the device output.
 */
#include "engine/input/JoyCon.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Records.h"

namespace zop {

namespace {
// Indexed by JoyConButton, so the order must match the enum; the assert below checks just the
// count.
constexpr std::string_view kNames[] = {"dpad_down", "dpad_right", "dpad_left", "dpad_up", "sl",
                                       "sr",        "minus",      "home",      "plus",    "capture",
                                       "stick",     "shoulder_1", "shoulder_2"};
static_assert(std::size(kNames) == static_cast<size_t>(JoyConButton::Count));
}  // namespace

std::string_view joyConButtonName(JoyConButton b) {
  size_t i = static_cast<size_t>(b);
  return i < std::size(kNames) ? kNames[i] : "";
}

// out is left unchanged when no name matches, and matching is case-sensitive.
bool joyConButtonFromName(std::string_view name, JoyConButton& out) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) {
      out = static_cast<JoyConButton>(i);
      return true;
    }
  return false;
}

void JoyCon::rumble(float lowHz, float highHz, float amplitude, int ms) {
  if (owner_) owner_->rumbled(*this, lowHz, highHz, amplitude, ms);
}

void JoyCons::rumbled(const JoyCon& j, float lowHz, float highHz, float amplitude, int ms) {
  // NaN and infinities fall to the lower bound, so a bad amplitude means no rumble instead of full
  // strength.
  auto sane = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
  lowHz = sane(lowHz, 0, 2000);
  highHz = sane(highHz, 0, 2000);
  amplitude = sane(amplitude, 0, 1);
  ms = std::clamp(ms, 0, 10000);
  if (records_)
    records_->add("rumble", {{"joycon", j.id()}, {"side", j.isLeft() ? "left" : "right"}, {"low", lowHz},
                             {"high", highHz}, {"amplitude", amplitude}, {"ms", ms}});
  if (output_) output_(j.id(), lowHz, highHz, amplitude, ms);
}

void JoyCons::startSearching() {
  if (searching_) return;
  // Set before the callback, so a nested call returns at once and the search starts a single time.
  searching_ = true;
  if (searchStart_) searchStart_();
}

std::vector<JoyCon*> JoyCons::connected() const {
  std::vector<JoyCon*> out;
  for (auto& p : pads_) out.push_back(p.get());
  return out;
}

JoyCon* JoyCons::firstRight() const {
  for (auto& p : pads_)
    if (!p->isLeft()) return p.get();
  return nullptr;
}

JoyCon* JoyCons::find(int id) const {
  for (auto& p : pads_)
    if (p->id() == id) return p.get();
  return nullptr;
}

JoyCon& JoyCons::connect(int id, JoyConSide side) {
  // A known id keeps its object and button state; only the side changes.
  if (JoyCon* j = find(id)) {
    j->side_ = side;
    return *j;
  }
  auto j = std::make_unique<JoyCon>();
  j->owner_ = this;
  j->id_ = id;
  j->side_ = side;
  // Held by unique_ptr, so pointers given out survive growth of the list, until that Joy-Con is
  // disconnected.
  pads_.push_back(std::move(j));
  return *pads_.back();
}

void JoyCons::disconnect(int id) {
  std::erase_if(pads_, [id](const std::unique_ptr<JoyCon>& p) { return p->id() == id; });
}

void JoyCons::setButton(int id, JoyConButton b, bool down) {
  JoyCon* j = find(id);
  // Count is a valid enum value but lies one past the button array.
  if (!j || b == JoyConButton::Count) return;
  auto& s = j->buttons_[JoyCon::index(b)];
  s.down = down;
  if (down) s.sawDown = true;
}

void JoyCons::setAccelerometer(int id, Vec3 g) {
  if (JoyCon* j = find(id); j && std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) j->accel_ = g;
}

void JoyCons::beginFrame() {
  for (auto& p : pads_)
    for (auto& b : p->buttons_) {
      // A press and release between two frames still counts as a press.
      bool now = b.down || (b.sawDown && !b.held);
      // Held is updated after both edges, which need last frame's value.
      b.pressed = now && !b.held;
      b.released = !now && b.held;
      b.held = now;
      b.sawDown = false;
    }
}

}  // namespace zop
