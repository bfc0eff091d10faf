/*
 * Keeps the fed state of keys, pads, fingers and the pointer, and resolves it through two-way
 * binding tables into named buttons and axes. Each set call stores a raw value and then recomputes
 * the names bound to it, so a name's level reflects all its sources at once. Buttons carry a fed
 * level and a per-frame level: beginFrame turns the first into held, pressed and released, which
 * the reading methods return. Axis values skip that step and change as soon as they are fed.
 * beginFrame must therefore run once per frame, after feeding and before the game reads.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

namespace zop {

namespace {

using nlohmann::json;

// The position in this list is the PadAxis value, because configure casts the found index straight
// to the enum. Keep both in the same order.
constexpr const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
                                      "dpadx", "dpady"};
// Checks the count only; two swapped names would still compile and bind the wrong axis.
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

std::string lower(std::string s) {
  // tolower is undefined for negative values, so a char above 127 goes through unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "pad 3", "pad a", "pad dpup": a pad button; -1 when `s` names none.
int padButtonOf(const std::string& s) {
  // The prefix is matched in lower case, so callers lower the text first, as configure does.
  if (s.rfind("pad ", 0) != 0) return -1;
  std::string rest = s.substr(4);
  // At most two digits are read as a number, which keeps stoi from overflowing. "pad 20" gives 20,
  // "pad 21" is out of range and gives -1, and other text goes to SDL's name lookup.
  if (!rest.empty() && rest.size() <= 2 && rest.find_first_not_of("0123456789") == std::string::npos) {
    int n = std::stoi(rest);
    return n < Input::kPadButtons ? n : -1;
  }
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(rest.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

// Built on first use and kept for the whole run, so the reference handed out by defaultConfig
// stays valid.
const json& builtIn() {
  static const json d = [] {
    json buttons = {
        {"Jump", {"Z", "Space"}},
        {"Attack", {"X"}},
        {"Dash", {"C", "Left Shift", "Right Shift"}},
        {"Set", {"Return", "Keypad Enter"}},
        {"Submit", {"Return", "Keypad Enter", "pad a"}},
        {"Cancel", {"Escape", "pad b", "pad back"}},
    };
    // Adds buttons named "0" to "15", each bound to the pad button of the same number.
    for (int i = 0; i < 16; ++i) buttons[std::to_string(i)] = {"pad " + std::to_string(i)};
    // "-lefty" flips the stick, since SDL reports down as positive while Vertical counts up as
    // positive.
    return json{{"buttons", buttons},
                {"axes",
                 {{"Horizontal", {{"negative", {"Left", "A"}}, {"positive", {"Right", "D"}}, {"pad", {"leftx", "dpadx"}}}},
                  {"Vertical", {{"negative", {"Down", "S"}}, {"positive", {"Up", "W"}}, {"pad", {"-lefty", "dpady"}}}}}},
                {"deadZone", 0.2}};
  }();
  return d;
}

}  // namespace

// Starts from the built-in bindings through the same path as a file, so a load that finds nothing
// or fails leaves working controls.
Input::Input() {
  std::string error;
  configure(builtIn(), error);
}

const json& Input::defaultConfig() { return builtIn(); }

// Goes from name to SDL key code and back, so differently cased spellings end up as one stored
// form. Bindings and setKey both use it, which is what makes their map keys match.
std::string Input::keyName(std::string_view key) {
  std::string k(key);
  SDL_Keycode code = SDL_GetKeyFromName(k.c_str());
  if (code == SDLK_UNKNOWN) return "";
  return lower(SDL_GetKeyName(code));
}

// ---------------------------------------------------------------- configuration

bool Input::configure(const json& doc, std::string& error) {
  // Everything is parsed into locals first. An error in the last entry then leaves the live
  // bindings untouched.
  Names buttonKeys, keyButtons, keyAxes;
  std::unordered_map<std::string, std::vector<int>, StringHash, std::equal_to<>> buttonPads;
  std::unordered_map<std::string, AxisBinding, StringHash, std::equal_to<>> axisBindings;
  std::array<std::vector<std::string>, kPadButtons> padNames;
  std::set<std::string, std::less<>> buttonNames;
  float deadZone = 0.2f;
  try {
    if (!doc.is_object()) throw LoadError("input settings must be an object with \"buttons\" and \"axes\"");
    auto keyOf = [](const json& v, const std::string& where) {
      if (!v.is_string()) throw LoadError(where + ": expected a key or pad name, got " + v.dump());
      std::string k = keyName(v.get<std::string>());
      if (k.empty()) throw LoadError(where + ": no key is called '" + v.get<std::string>() + "'");
      return k;
    };
    if (doc.contains("buttons")) {
      const json& b = doc["buttons"];
      if (!b.is_object()) throw LoadError("\"buttons\" must map names to lists of keys");
      for (auto& [name, list] : b.items()) {
        if (!list.is_array()) throw LoadError("button '" + name + "' must have a list of keys");
        // Recorded before the sources are read, so a button with an empty list still counts as
        // configured for hasButton.
        buttonNames.insert(name);
        for (auto& src : list) {
          // A value that is not a string becomes empty here and falls through to keyOf, which
          // reports it.
          std::string s = src.is_string() ? lower(src.get<std::string>()) : "";
          if (s.rfind("pad ", 0) == 0) {
            int n = padButtonOf(s);
            if (n < 0) throw LoadError("button '" + name + "': no pad button is called '" + src.get<std::string>() + "'");
            buttonPads[name].push_back(n);
            // The reverse table lets setPadButton refresh just the names this button feeds. It
            // must be filled together with buttonPads.
            padNames[n].push_back(name);
          } else {
            std::string k = keyOf(src, "button '" + name + "'");
            buttonKeys[name].push_back(k);
            keyButtons[k].push_back(name);
          }
        }
      }
    }
    if (doc.contains("axes")) {
      const json& a = doc["axes"];
      if (!a.is_object()) throw LoadError("\"axes\" must map names to their keys and pad axes");
      for (auto& [name, binding] : a.items()) {
        if (!binding.is_object()) throw LoadError("axis '" + name + "' must be an object");
        AxisBinding bind;
        for (const char* side : {"negative", "positive"}) {
          if (!binding.contains(side)) continue;
          if (!binding[side].is_array()) throw LoadError("axis '" + name + "': \"" + side + "\" must be a list of keys");
          for (auto& k : binding[side]) {
            std::string key = keyOf(k, "axis '" + name + "'");
            (std::string(side) == "negative" ? bind.negative : bind.positive).push_back(key);
            // Both sides go into one reverse list, since refreshAxis recomputes the whole axis
            // whichever side changed.
            keyAxes[key].push_back(name);
          }
        }
        if (binding.contains("pad")) {
          if (!binding["pad"].is_array()) throw LoadError("axis '" + name + "': \"pad\" must be a list of pad axes");
          for (auto& p : binding["pad"]) {
            std::string s = p.is_string() ? lower(p.get<std::string>()) : "";
            float sign = 1;
            // A leading minus inverts the axis: "-lefty" becomes "lefty" with sign -1.
            if (!s.empty() && s[0] == '-') {
              sign = -1;
              s.erase(0, 1);
            }
            auto it = std::find(std::begin(kAxisNames), std::end(kAxisNames), s);
            if (it == std::end(kAxisNames)) throw LoadError("axis '" + name + "': no pad axis is called " + p.dump());
            bind.pads.push_back({static_cast<PadAxis>(it - std::begin(kAxisNames)), sign});
          }
        }
        axisBindings[name] = std::move(bind);
      }
    }
    if (doc.contains("deadZone")) {
      const json& d = doc["deadZone"];
      // Written as a negated >= so that NaN is rejected too. 0 is accepted, 1 is not.
      if (!d.is_number() || !(d.get<float>() >= 0) || d.get<float>() >= 1)
        throw LoadError("\"deadZone\" must be a number from 0 up to 1");
      deadZone = d.get<float>();
    }
  } catch (const LoadError& e) {
    error = e.what();
    return false;
  }
  // Nothing below fails validation, so the tables are replaced as a set. A section absent from the
  // document leaves its tables empty; it is not merged with the old bindings.
  buttonKeys_ = std::move(buttonKeys);
  buttonNames_ = std::move(buttonNames);
  buttonPads_ = std::move(buttonPads);
  axisBindings_ = std::move(axisBindings);
  keyButtons_ = std::move(keyButtons);
  keyAxes_ = std::move(keyAxes);
  padButtonNames_ = std::move(padNames);
  deadZone_ = deadZone;
  // Controls already held take effect under the new bindings, and names that lost their source go
  // up.
  refreshAll();
  return true;
}

bool Input::load(const AssetStore& assets) {
  auto path = assets.find("input.json");
  // A missing file is normal and counts as success; the current bindings stay.
  if (!path) return true;
  try {
    json doc = parseJson(readFile(*path), path->string());
    std::string error;
    if (configure(doc, error)) return true;
    logParts(path->string(), ": ", error, "; using the built-in controls");
  } catch (const LoadError& e) {
    logParts(e.what(), "; using the built-in controls");
  }
  return false;
}

// ---------------------------------------------------------------- reading

namespace {
// Looks up without inserting, so asking for an unknown name yields nullptr and does not grow the
// map.
template <class Map>
const typename Map::mapped_type* lookup(const Map& m, std::string_view k) {
  auto it = m.find(k);
  return it == m.end() ? nullptr : &it->second;
}
}  // namespace

// Reads the level fixed by the last beginFrame, not the one being fed. An unknown name reads as
// up.
bool Input::held(std::string_view b) const {
  auto* x = lookup(buttons_, b);
  return x && x->held;
}
bool Input::pressed(std::string_view b) const {
  auto* x = lookup(buttons_, b);
  return x && x->pressed;
}
bool Input::released(std::string_view b) const {
  auto* x = lookup(buttons_, b);
  return x && x->released;
}
float Input::axis(std::string_view name) const {
  auto* a = lookup(axes_, name);
  return a ? a->value : 0.0f;
}
// Only lowers the case, without SDL's lookup, so the caller must use the name SDL gives the key.
bool Input::keyHeld(std::string_view k) const {
  auto* x = lookup(keys_, lower(std::string(k)));
  return x && x->held;
}
bool Input::keyPressed(std::string_view k) const {
  auto* x = lookup(keys_, lower(std::string(k)));
  return x && x->pressed;
}
bool Input::keyReleased(std::string_view k) const {
  auto* x = lookup(keys_, lower(std::string(k)));
  return x && x->released;
}

// Pad buttons count here through the virtual buttons bound to them; axes are not looked at.
bool Input::anyKey() const {
  if (pointerButton_.held || !touches_.empty()) return true;
  for (auto& [n, b] : buttons_)
    if (b.held) return true;
  for (auto& [n, b] : keys_)
    if (b.held) return true;
  return false;
}

bool Input::anyKeyPressed() const {
  if (pointerButton_.pressed) return true;
  for (const Touch& t : touches_)
    if (t.began) return true;
  for (auto& [n, b] : buttons_)
    if (b.pressed) return true;
  for (auto& [n, b] : keys_)
    if (b.pressed) return true;
  return false;
}

std::vector<int> Input::pads() const {
  std::vector<int> ids;
  for (auto& p : pads_) ids.push_back(p.id);
  return ids;
}

// ---------------------------------------------------------------- feeding

Input::Button& Input::button(std::string_view name) {
  // Creates the entry on first use. Entries are not erased and map references survive a rehash, so
  // the returned reference stays usable.
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  return it->second;
}

// Uses the fed level, because bindings are resolved between frames. The key must be in its stored
// form.
bool Input::keyDown(const std::string& key) const {
  auto* k = lookup(keys_, key);
  return k && k->down;
}

// All pads act as one: a button is down while at least one pad holds it.
bool Input::padButtonDown(int n) const {
  for (auto& p : pads_)
    if (p.buttons[static_cast<size_t>(n)]) return true;
  return false;
}

// Returns the strongest deflection over all pads, sign kept: -0.7 beats 0.5. On a tie the pad
// connected first wins.
float Input::padAxis(PadAxis a) const {
  float best = 0;
  for (auto& p : pads_) {
    float v = p.axes[static_cast<size_t>(a)];
    // The D-pad axes come from its buttons, not from the axes array; opposite directions together
    // give 0.
    if (a == PadAxis::DpadX)
      v = static_cast<float>(p.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT]) - static_cast<float>(p.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT]);
    if (a == PadAxis::DpadY)
      v = static_cast<float>(p.buttons[SDL_CONTROLLER_BUTTON_DPAD_UP]) - static_cast<float>(p.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN]);
    // The dead zone cuts without rescaling: with 0.2, an input of 0.1 becomes 0 and 0.25 stays
    // 0.25.
    if (std::fabs(v) < deadZone_) v = 0;
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

// Recomputes the level from all sources instead of following one event. With Z and Space both
// down, letting go of Z keeps Jump down.
void Input::refreshButton(std::string_view name) {
  Button& b = button(name);
  bool down = b.direct;
  if (!down)
    if (auto* keys = lookup(buttonKeys_, name))
      for (auto& k : *keys) down = down || keyDown(k);
  if (!down)
    if (auto* pads = lookup(buttonPads_, name))
      for (int n : *pads) down = down || padButtonDown(n);
  // Latches the rising edge, so a tap that ends before the next frame is not lost.
  if (down && !b.down) b.sawDown = true;
  b.down = down;
}

void Input::refreshAxis(std::string_view name) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  Axis& a = it->second;
  float v = a.direct;
  if (auto* bind = lookup(axisBindings_, name)) {
    // The break makes each side count once: Left and A together give -1, and Left with D gives 0.
    for (auto& k : bind->negative)
      if (keyDown(k)) { v -= 1; break; }
    for (auto& k : bind->positive)
      if (keyDown(k)) { v += 1; break; }
    float pad = 0;
    for (const PadSource& s : bind->pads) {
      float p = padAxis(s.axis) * s.sign;
      // The pad sources of one axis compete by size instead of adding up, so stick and D-pad
      // together do not double.
      if (std::fabs(p) > std::fabs(pad)) pad = p;
    }
    v += pad;
  }
  // Keys, pad and direct value are summed first: Right at 1 plus a stick at 0.6 gives 1.6, clamped
  // to 1.
  a.value = std::clamp(v, -1.0f, 1.0f);
}

void Input::refreshBound(const std::vector<std::string>& buttons, const std::vector<std::string>& axes) {
  for (auto& b : buttons) refreshButton(b);
  for (auto& a : axes) refreshAxis(a);
}

void Input::refreshAll() {
  // Names are copied out first because refreshButton and refreshAxis may insert into the maps
  // being walked, which could invalidate the iterators. A name listed twice is merely recomputed.
  std::vector<std::string> names;
  for (auto& [n, b] : buttons_) names.push_back(n);
  for (auto& [n, k] : buttonKeys_) names.push_back(n);
  for (auto& [n, p] : buttonPads_) names.push_back(n);
  for (auto& n : names) refreshButton(n);
  names.clear();
  for (auto& [n, a] : axes_) names.push_back(n);
  for (auto& [n, a] : axisBindings_) names.push_back(n);
  for (auto& n : names) refreshAxis(n);
}

void Input::setButton(std::string_view name, bool down) {
  // The direct flag is one source among several, so clearing it does not release a button that a
  // key still holds.
  button(name).direct = down;
  refreshButton(name);
}

void Input::setAxis(std::string_view name, float value) {
  // clamp would let NaN through, and it would then spread into the axis sum.
  if (!std::isfinite(value)) value = 0;
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.direct = std::clamp(value, -1.0f, 1.0f);
  refreshAxis(name);
}

void Input::setKey(std::string_view key, bool down) {
  std::string k = keyName(key);
  // A key SDL does not know is still tracked under its lowered name, though no binding can refer
  // to it.
  if (k.empty()) k = lower(std::string(key));
  if (k.empty()) return;
  auto it = keys_.find(k);
  if (it == keys_.end()) it = keys_.emplace(k, Button{}).first;
  // Repeated down events for a key already down do not count as a new press.
  if (down && !it->second.down) it->second.sawDown = true;
  it->second.down = down;
  static const std::vector<std::string> none;
  auto* b = lookup(keyButtons_, k);
  auto* a = lookup(keyAxes_, k);
  refreshBound(b ? *b : none, a ? *a : none);
}

void Input::connectPad(int id) {
  for (auto& p : pads_)
    if (p.id == id) return;
  pads_.push_back(Pad{id});
}

void Input::disconnectPad(int id) {
  size_t before = pads_.size();
  std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
  // The pad's state went with it, so recomputing releases what it alone was holding. An unknown id
  // changes nothing.
  if (pads_.size() != before) refreshAll();
}

void Input::setPadButton(int id, int n, bool down) {
  if (n < 0 || n >= kPadButtons) return;
  for (auto& p : pads_) {
    if (p.id != id) continue;
    p.buttons[static_cast<size_t>(n)] = down;
    for (auto& name : padButtonNames_[static_cast<size_t>(n)]) refreshButton(name);
    // SDL numbers the four D-pad buttons in a row from up to right. They also drive DpadX and
    // DpadY, so the axes need a refresh as well.
    if (n >= SDL_CONTROLLER_BUTTON_DPAD_UP && n <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
      for (auto& [name, bind] : axisBindings_) refreshAxis(name);
    return;
  }
}

void Input::setPadAxis(int id, PadAxis axis, float value) {
  // The D-pad axes are derived from buttons and cannot be fed. A value that is not finite is
  // dropped and the last good one stays.
  if (axis >= PadAxis::DpadX || !std::isfinite(value)) return;
  for (auto& p : pads_) {
    if (p.id != id) continue;
    p.axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    for (auto& [name, bind] : axisBindings_) refreshAxis(name);
    return;
  }
}

void Input::setPointer(Vec2 canvas, bool down) {
  pointer_ = canvas;
  if (down && !pointerButton_.down) pointerButton_.sawDown = true;
  pointerButton_.down = down;
}

void Input::setTouch(int id, Vec2 pixels, bool down) {
  for (auto& f : fingers_) {
    if (f.id != id) continue;
    f.position = pixels;
    // A move while down is not a new touch; only going from up to down marks the finger fresh.
    if (down && !f.down) f.fresh = true;
    f.down = down;
    return;
  }
  // Lifting an unknown finger is ignored. A lifted known one stays listed until beginFrame, so a
  // quick tap can still be reported.
  if (down) fingers_.push_back({id, pixels, true, true});
}

void Input::setTouchCount(int n) {
  for (auto& f : fingers_) f.down = false;
  for (int i = 0; i < n; ++i) setTouch(-1 - i, {}, true);
}

void Input::setAcceleration(Vec3 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) acceleration_ = g;
}

void Input::releaseAll() {
  // Clears the sources before refreshAll derives the levels from them. The held flags are left
  // alone, so the next beginFrame still reports the releases.
  for (auto& [n, b] : buttons_) b.direct = false;
  for (auto& [n, k] : keys_) k.down = false;
  for (auto& [n, a] : axes_) a.direct = 0;
  for (auto& p : pads_) {
    p.buttons.fill(false);
    p.axes.fill(0);
  }
  refreshAll();
  pointerButton_.down = false;
  for (auto& f : fingers_) f.down = false;
}

// ---------------------------------------------------------------- the frame

void Input::advance(Button& b) {
  // A press and release between two frames still holds the button for one frame.
  bool now = b.down || (b.sawDown && !b.held);
  // Both edges need the previous held value, so held is updated after them. A tap gives pressed in
  // one frame and released in the next. A button already held that is let go and tapped again
  // between frames ends as released.
  b.pressed = now && !b.held;
  b.released = !now && b.held;
  b.held = now;
  b.sawDown = false;
}

void Input::beginFrame(World& world) {
  // Without a record service the previously set one is kept.
  if (Records* r = world.services().records) joyCons_.setRecords(r);
  beginFrame();
}

void Input::beginFrame() {
  for (auto& [n, b] : buttons_) advance(b);
  for (auto& [n, k] : keys_) advance(k);
  advance(pointerButton_);
  // A finger that touched and lifted between frames is still seen for one frame.
  touches_.clear();
  for (auto& f : fingers_)
    if (f.down || f.fresh) touches_.push_back({f.id, f.position, f.fresh});
  // Lifted fingers go only after they were copied to touches_, and fresh is cleared last so that
  // began lasts one frame.
  std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
  for (auto& f : fingers_) f.fresh = false;
  typedThisFrame_ = std::move(typedFed_);
  // A moved-from string has unspecified content, so it is emptied before new text is appended.
  typedFed_.clear();
  joyCons_.beginFrame();
}

}  // namespace zop
