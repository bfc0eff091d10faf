// Headless commands for the physics world and the input devices: keys, game pads, Joy-Cons,
// touches and the accelerometer fed as a device would; bodies and casts read back.
#include <stdexcept>

#include "app/GameHost.h"
#include "app/HeadlessArgs.h"
#include "app/HeadlessCommands.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace zop {

namespace {

using nlohmann::json;

// Being noreturn, it lets a function that must return a value, such as padAxis, end in a refusal
// without a dummy return.
[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

using headless::flag;
using headless::need;
using headless::point;
using headless::text;

// Pads, Joy-Cons and touches all read their id here, so they share one range, 0 to kMaxDeviceId.
int deviceId(const json& c) { return static_cast<int>(headless::whole(c, "id", 0, headless::kMaxDeviceId)); }
float coordinate(const json& c, const char* key) {
  return static_cast<float>(headless::number(c, key, -headless::kMaxCoordinate, headless::kMaxCoordinate));
}
// The braces evaluate left to right, so when several axes are wrong the error names x before y
// before z.
Vec3 acceleration(const json& c) {
  auto g = [&](const char* key) {
    return static_cast<float>(headless::number(c, key, -headless::kMaxAcceleration, headless::kMaxAcceleration));
  };
  return {g("x"), g("y"), g("z")};
}
JoyConButton joyConButton(const json& c) {
  JoyConButton b;
  std::string name = text(c, "button");
  if (!joyConButtonFromName(name, b)) fail("no Joy-Con button " + name + " (dpad_up, shoulder_2, ...)");
  return b;
}
// Turns an id with no Joy-Con behind it into an error. The commands that use it therefore work on
// a connected one and can dereference the result at once.
JoyCon& joyCon(GameHost& host, const json& c) {
  int id = deviceId(c);
  JoyCon* j = host.input().joyCons().find(id);
  if (!j) fail("no Joy-Con " + std::to_string(id) + " is connected");
  return *j;
}
// The position in names is cast straight to PadAxis, so the list must keep the enum's order:
// "righty" is at index 3 and becomes static_cast<PadAxis>(3). A new axis needs its name here, the
// loop's bound raised and the message extended.
PadAxis padAxis(const json& c) {
  static const char* names[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  std::string name = text(c, "axis");
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return static_cast<PadAxis>(i);
  fail("no pad axis " + name + " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
}
const char* sideName(const JoyCon& j) { return j.isLeft() ? "left" : "right"; }

json key(GameHost& host, const json& c) {
  std::string k = text(c, "key");
  // keyName serves only as a test that the name is known; setKey gets the name as the script wrote
  // it.
  if (Input::keyName(k).empty()) fail("no key is called " + k);
  // A missing "down" means a press, so a script releases the key with an explicit "down": false.
  // The pad button, Joy-Con button and touch commands follow the same rule.
  host.input().setKey(k, flag(c, "down", true));
  return nullptr;
}

json accelerometer(GameHost& host, const json& c) {
  host.input().setAcceleration(acceleration(c));
  return nullptr;
}

json pad(GameHost& host, const json& c) {
  int id = deviceId(c);
  // Naming just an id connects the pad; only "connected": false takes it away.
  if (flag(c, "connected", true)) host.input().connectPad(id);
  else host.input().disconnectPad(id);
  return nullptr;
}

json padButton(GameHost& host, const json& c) {
  int id = deviceId(c);
  int button = static_cast<int>(headless::whole(c, "button", 0, Input::kPadButtons - 1));
  auto ids = host.input().pads();
  // Refused here so that a script that forgot to connect the pad gets an error line. The id and
  // button are read first, so a wrong button number is reported before a missing pad.
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) fail("no pad " + std::to_string(id) + " is connected");
  host.input().setPadButton(id, button, flag(c, "down", true));
  return nullptr;
}

json padAxisCommand(GameHost& host, const json& c) {
  int id = deviceId(c);
  PadAxis axis = padAxis(c);
  // All axes, the two triggers included, take the same range of -1 to 1.
  float value = static_cast<float>(headless::number(c, "value", -1, 1));
  auto ids = host.input().pads();
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) fail("no pad " + std::to_string(id) + " is connected");
  host.input().setPadAxis(id, axis, value);
  return nullptr;
}

json joyConCommand(GameHost& host, const json& c) {
  int id = deviceId(c);
  JoyCons& j = host.input().joyCons();
  // Disconnecting returns before "side" is read, so it needs only the id; connecting must name a
  // side.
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
  // The lookup comes before the button name is read, so with both wrong the missing Joy-Con is the
  // one reported.
  JoyCon& j = joyCon(host, c);
  host.input().joyCons().setButton(j.id(), joyConButton(c), flag(c, "down", true));
  return nullptr;
}

json joyConAccel(GameHost& host, const json& c) {
  Vec3 g = acceleration(c);
  JoyCon& j = joyCon(host, c);
  host.input().joyCons().setAccelerometer(j.id(), g);
  return nullptr;
}

// Lists only the connected Joy-Cons; with none the reply still has "joycons", as an empty array.
json joyCons(GameHost& host, const json&) {
  json list = json::array();
  for (JoyCon* j : host.input().joyCons().connected()) list.push_back({{"id", j->id()}, {"side", sideName(*j)}});
  return {{"joycons", list}};
}

json touch(GameHost& host, const json& c) {
  host.input().setTouch(deviceId(c), {coordinate(c, "x"), coordinate(c, "y")}, flag(c, "down", true));
  return nullptr;
}

json body(GameHost& host, const json& c) {
  std::string name = text(c, "entity");
  // A missing entity and an entity without a Rigidbody give different errors, so a script's author
  // can tell a wrong name from a wrong object.
  Entity* e = host.world().findAny(name);
  if (!e) fail("no entity " + name);
  Rigidbody* rb = e->get<Rigidbody>();
  if (!rb) fail("entity " + name + " has no Rigidbody");
  Vec2 p = rb->position(), v = rb->velocity();
  return {{"x", p.x}, {"y", p.y}, {"vx", v.x}, {"vy", v.y}, {"simulated", rb->simulated()}};
}

// Builds a layer mask from names and numbers mixed, then casts a line from "from" to "to".
// "layers" is required, so a cast states what it may hit.
json cast(GameHost& host, const json& c) {
  LayerMask mask;
  const json& layers = need(c, "layers");
  if (!layers.is_array()) fail("\"layers\" must be a list of layer names");
  for (auto& l : layers) {
    // A number is compared whole: 2^32 must not pass as layer 0.
    int n = -1;
    if (l.is_string()) n = layerByName(l.get<std::string>());
    else if (auto whole = wholeIn(l, 0, 31)) n = static_cast<int>(*whole);
    // One check covers every refusal: an entry that is neither a string nor a whole number from 0
    // to 31 leaves n at -1, and a name's result outside 0 to 31 is caught too. It must stay ahead
    // of the shift, which is undefined for a negative count or one of 32 and more.
    if (n < 0 || n > 31) fail("no layer " + l.dump() + " (a layer's name, or a number from 0 to 31)");
    // Each layer adds its own bit: layers 0 and 3 give 1 | 8 = 9, and a repeated layer changes
    // nothing. The unsigned 1u keeps layer 31 within the type.
    mask.bits |= 1u << n;
  }
  CastHit h = host.physics().lineCast(point(c, "from"), point(c, "to"), mask, flag(c, "triggers", false));
  // A miss is an ordinary answer, not an error. It must return here because h.entity is read just
  // below; "entity", "x", "y" and "distance" are present only on a hit.
  if (!h) return {{"hit", false}};
  return {{"hit", true}, {"entity", h.entity->name()}, {"x", h.point.x}, {"y", h.point.y}, {"distance", h.distance}};
}

// Initialising this constant does the registering, with no call from elsewhere. The && chain goes
// on only while each call returns true, which registerHeadlessCommand does; if it ever returned
// false, the commands after that one would be left out.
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
