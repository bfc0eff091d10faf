// Headless commands for the physics world and the input devices: keys, game pads, Joy-Cons,
// touches and the accelerometer fed as a device would; bodies and casts read back.
#include <stdexcept>

#include "app/GameHost.h"
#include "app/HeadlessCommands.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace zop {

namespace {

using nlohmann::json;

// Ends a command with the reason the driver reports. Being noreturn, it can also close a function
// that returns a value, as in padAxis.
[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

const json& need(const json& c, const char* key) {
  if (!c.contains(key)) fail(std::string("missing \"") + key + "\"");
  return c[key];
}
float number(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_number()) fail(std::string("\"") + key + "\" must be a number");
  return v.get<float>();
}
int whole(const json& c, const char* key) {
  const json& v = need(c, key);
  // The range is tested as long long before get<int>() narrows: 2147483647 passes and 2147483648
  // is refused. A number written as 1.0 is refused too, because it parses as a float.
  if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
    fail(std::string("\"") + key + "\" must be a whole number");
  return v.get<int>();
}
std::string text(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_string()) fail(std::string("\"") + key + "\" must be a string");
  return v.get<std::string>();
}
// Only an absent key gives `fallback`. A present value of another type is an error, so "down": 1
// is not taken for true.
bool flag(const json& c, const char* key, bool fallback) {
  if (!c.contains(key)) return fallback;
  if (!c[key].is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return c[key].get<bool>();
}
Vec2 point(const json& c, const char* key) {
  const json& v = need(c, key);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    fail(std::string("\"") + key + "\" must be [x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}
JoyConButton joyConButton(const json& c) {
  // Has no value until the lookup succeeds; fail() leaves the function before it could be read
  // unset.
  JoyConButton b;
  std::string name = text(c, "button");
  if (!joyConButtonFromName(name, b)) fail("no Joy-Con button " + name + " (dpad_up, shoulder_2, ...)");
  return b;
}
// Finds the connected Joy-Con with the command's "id", so callers never have to handle a null
// pointer.
JoyCon& joyCon(GameHost& host, const json& c) {
  int id = whole(c, "id");
  JoyCon* j = host.input().joyCons().find(id);
  if (!j) fail("no Joy-Con " + std::to_string(id) + " is connected");
  return *j;
}
PadAxis padAxis(const json& c) {
  // The order must match PadAxis, because the index is cast to it: "rightx" is found at 2 and
  // becomes the enumerator with value 2.
  static const char* names[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  std::string name = text(c, "axis");
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return static_cast<PadAxis>(i);
  fail("no pad axis " + name + " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
}
const char* sideName(const JoyCon& j) { return j.isLeft() ? "left" : "right"; }

json key(GameHost& host, const json& c) {
  std::string k = text(c, "key");
  // An empty keyName() marks an unknown key. setKey() still receives the name as the script wrote
  // it.
  if (Input::keyName(k).empty()) fail("no key is called " + k);
  // "down" defaults to true, so a plain "key" command is a press and the release must be written
  // out.
  host.input().setKey(k, flag(c, "down", true));
  return nullptr;
}

json accelerometer(GameHost& host, const json& c) {
  host.input().setAcceleration({number(c, "x"), number(c, "y"), number(c, "z")});
  return nullptr;
}

json pad(GameHost& host, const json& c) {
  int id = whole(c, "id");
  // One command serves both ways: without "connected" the pad is plugged in, and false unplugs it.
  if (flag(c, "connected", true)) host.input().connectPad(id);
  else host.input().disconnectPad(id);
  return nullptr;
}

json padButton(GameHost& host, const json& c) {
  int id = whole(c, "id"), button = whole(c, "button");
  // The message spells out the range, so it has to change together with Input::kPadButtons.
  if (button < 0 || button >= Input::kPadButtons) fail("\"button\" must be 0-20");
  // Held in a variable so that begin() and end() below belong to the same list.
  auto ids = host.input().pads();
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) fail("no pad " + std::to_string(id) + " is connected");
  host.input().setPadButton(id, button, flag(c, "down", true));
  return nullptr;
}

json padAxisCommand(GameHost& host, const json& c) {
  int id = whole(c, "id");
  auto ids = host.input().pads();
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) fail("no pad " + std::to_string(id) + " is connected");
  // The axis and value are read before the call is made, so a mistake in either throws and leaves
  // the pad as it was.
  host.input().setPadAxis(id, padAxis(c), number(c, "value"));
  return nullptr;
}

json joyConCommand(GameHost& host, const json& c) {
  int id = whole(c, "id");
  JoyCons& j = host.input().joyCons();
  // Handled before "side" is read, because disconnecting needs only the id.
  if (!flag(c, "connected", true)) {
    j.disconnect(id);
    return nullptr;
  }
  std::string side = text(c, "side");
  if (side != "left" && side != "right") fail("\"side\" must be left or right");
  j.connect(id, side == "left" ? JoyConSide::Left : JoyConSide::Right);
  return nullptr;
}

json joyConButtonCommand(GameHost& host, const json& c) {
  // Looked up first, so an id that is not connected is reported before a wrong button name.
  JoyCon& j = joyCon(host, c);
  host.input().joyCons().setButton(j.id(), joyConButton(c), flag(c, "down", true));
  return nullptr;
}

json joyConAccel(GameHost& host, const json& c) {
  JoyCon& j = joyCon(host, c);
  host.input().joyCons().setAccelerometer(j.id(), {number(c, "x"), number(c, "y"), number(c, "z")});
  return nullptr;
}

json joyCons(GameHost& host, const json&) {
  json list = json::array();
  // With one left Joy-Con under id 1 the answer is {"joycons":[{"id":1,"side":"left"}]}; with none
  // connected the list is empty, not absent.
  for (JoyCon* j : host.input().joyCons().connected()) list.push_back({{"id", j->id()}, {"side", sideName(*j)}});
  return {{"joycons", list}};
}

json touch(GameHost& host, const json& c) {
  // A touch is down unless the command says otherwise, so lifting a finger takes the same id with
  // "down" false.
  host.input().setTouch(whole(c, "id"), {number(c, "x"), number(c, "y")}, flag(c, "down", true));
  return nullptr;
}

json body(GameHost& host, const json& c) {
  std::string name = text(c, "entity");
  Entity* e = host.world().findAny(name);
  // A missing entity or body is an error here, so the caller never mistakes it for a body at rest
  // at the origin.
  if (!e) fail("no entity " + name);
  Rigidbody* rb = e->get<Rigidbody>();
  if (!rb) fail("entity " + name + " has no Rigidbody");
  Vec2 p = rb->position(), v = rb->velocity();
  return {{"x", p.x}, {"y", p.y}, {"vx", v.x}, {"vy", v.y}, {"simulated", rb->simulated()}};
}

json cast(GameHost& host, const json& c) {
  LayerMask mask;
  const json& layers = need(c, "layers");
  if (!layers.is_array()) fail("\"layers\" must be a list of layer names");
  for (auto& l : layers) {
    // A layer may be given by name or by number. Other JSON types become -1, which the range check
    // refuses.
    int n = l.is_string() ? layerByName(l.get<std::string>()) : l.is_number_integer() ? l.get<int>() : -1;
    // The limit also protects the shift below, which is undefined for a negative count or for 32
    // and more. dump() shows the entry as it was written, with quotes around a name.
    if (n < 0 || n > 31) fail("no layer " + l.dump());
    // Layer 3 adds 8 and layer 5 adds 32; naming a layer twice changes nothing.
    mask.bits |= 1u << n;
  }
  CastHit h = host.physics().lineCast(point(c, "from"), point(c, "to"), mask, flag(c, "triggers", false));
  // A miss is an ordinary answer. It has to return here, because the entity's name is read from
  // the hit on the next line.
  if (!h) return {{"hit", false}};
  return {{"hit", true}, {"entity", h.entity->name()}, {"x", h.point.x}, {"y", h.point.y}, {"distance", h.distance}};
}

// Registers the commands during static initialisation; the variable exists only to have its
// initialiser run. The chain works because registerHeadlessCommand returns true each time: a false
// would cut off the entries after it. A new command needs an entry here, under a name that
// HeadlessDriver::execute does not handle itself.
[[maybe_unused]] const bool registered =
    registerHeadlessCommand("key", key) && registerHeadlessCommand("accelerometer", accelerometer) &&
    registerHeadlessCommand("pad", pad) && registerHeadlessCommand("pad_button", padButton) &&
    registerHeadlessCommand("pad_axis", padAxisCommand) && registerHeadlessCommand("joycon", joyConCommand) &&
    registerHeadlessCommand("joycon_button", joyConButtonCommand) &&
    registerHeadlessCommand("joycon_accel", joyConAccel) && registerHeadlessCommand("joycons", joyCons) &&
    registerHeadlessCommand("touch", touch) && registerHeadlessCommand("body", body) &&
    registerHeadlessCommand("cast", cast);

}  // namespace

}  // namespace zop
