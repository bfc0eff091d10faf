// The runner's own commands: steps, loads, inputs, stored values, fields, statics and records
// (the first table of docs/headless.md).
#include <stdexcept>

#include "app/GameHost.h"
#include "app/HeadlessArgs.h"
#include "app/HeadlessCommands.h"
#include "app/HeadlessDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"

namespace zop {

namespace {

using nlohmann::json;

// A refusal by a command itself. It shares std::runtime_error with the field readers, so a caller
// can catch both alike.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string needString(const json& c, const char* key) { return headless::text(c, key); }

// The entity named in the command, or the first in scene order carrying `component`.
Component& target(World& world, const json& c, const std::string& component) {
  // Checked first, so a misspelt component type is told apart from one that no entity carries.
  if (!ComponentRegistry::instance().find(component)) throw CommandError("no component type " + component);
  if (c.contains("entity")) {
    std::string name = needString(c, "entity");
    Entity* e = world.findAny(name);
    if (!e) throw CommandError("no entity " + name);
    Component* comp = e->get(component);
    if (!comp) throw CommandError("entity " + name + " has no " + component);
    return *comp;
  }
  Component* found = nullptr;
  world.forEach([&](Entity& e) {
    // forEach goes on through the remaining entities; the null test keeps the first match.
    if (!found) found = e.get(component);
  });
  if (!found) throw CommandError("no entity carries " + component);
  return *found;
}

// The kinds the records command accepts. A new kind must be added here before a script can ask for
// it.
const char* const kRecordKinds[] = {"log", "share", "clipboard", "vibration", "rumble", "screenshot", "url", "audio"};

// The length is checked before any frame runs. Once the host has failed, its frame() returns at
// once, so the rest of the loop does nothing.
json step(GameHost& host, const json& c) {
  const long long frames = HeadlessDriver::stepFrames(c);
  for (long long i = 0; i < frames; ++i) host.frame(HeadlessDriver::kFrameTime);
  return nullptr;
}

// A load also costs one frame of game time, which a script that counts frames must allow for. That
// frame runs directly on the host, not through a window session's pacing.
json load(GameHost& host, const json& c) {
  host.world().scenes().load(needString(c, "scene"));
  host.frame(HeadlessDriver::kFrameTime);
  return nullptr;
}

json scene(GameHost& host, const json&) { return {{"scene", host.world().scenes().activeScene()}}; }

// Shared by press, release and tap, so that a name missing from the input settings stops the
// script instead of being ignored.
std::string button(GameHost& host, const json& c) {
  std::string b = needString(c, "button");
  if (!host.input().hasButton(b)) throw CommandError("no button \"" + b + "\" in the input settings");
  return b;
}

// No frame runs here; a later command that runs one lets the game act on the press.
json press(GameHost& host, const json& c) {
  host.input().setButton(button(host, c), true);
  return nullptr;
}

json release(GameHost& host, const json& c) {
  host.input().setButton(button(host, c), false);
  return nullptr;
}

// Down and up before the next frame: the input holds it down for exactly that frame.
json tap(GameHost& host, const json& c) {
  std::string b = button(host, c);
  host.input().setButton(b, true);
  host.input().setButton(b, false);
  return nullptr;
}

json axis(GameHost& host, const json& c) {
  std::string name = needString(c, "name");
  if (!host.input().hasAxis(name)) throw CommandError("no axis \"" + name + "\" in the input settings");
  // The range is checked as a double before narrowing; 1.5 is refused, not clamped.
  host.input().setAxis(name, static_cast<float>(headless::number(c, "value", -1, 1)));
  return nullptr;
}

json pointer(GameHost& host, const json& c) {
  Input& input = host.input();
  // Without "down" the pointer keeps its present state, so a drag can be written as one line with
  // down true, further lines with only x and y, and a last one with down false.
  bool down = headless::flag(c, "down", input.pointerHeld());
  const double limit = headless::kMaxCoordinate;
  input.setPointer({static_cast<float>(headless::number(c, "x", -limit, limit)),
                    static_cast<float>(headless::number(c, "y", -limit, limit))},
                   down);
  return nullptr;
}

json typeText(GameHost& host, const json& c) {
  host.input().typeText(needString(c, "text"));
  return nullptr;
}

// Each check has its own message: component, entity, argument type, method name, and last whether
// the method takes that argument. Without "arg" the method is called with a default Arg.
json call(GameHost& host, const json& c) {
  World& world = host.world();
  std::string comp = needString(c, "component");
  std::string method = needString(c, "method");
  Component& t = target(world, c, comp);
  Arg arg;
  if (c.contains("arg") && !argFromJson(c["arg"], arg))
    throw CommandError("\"arg\" must be an int of 32 bits, a float within ±3.4e38, a bool or a string");
  if (!t.type().call(method)) throw CommandError(comp + " has no method " + method);
  if (!world.call(t, method, arg)) throw CommandError("cannot call " + comp + "." + method + " with that argument");
  return nullptr;
}

// The first of int, float and string present wins: a line with both "int": 1 and "string": "a"
// stores just the 1. The value reaches the disk later, when the host flushes after a scene loads
// or on shutdown.
json set(GameHost& host, const json& c) {
  std::string key = needString(c, "key");
  auto& prefs = host.prefs();
  if (c.contains("int")) {
    prefs.setInt(key, headless::intValue(c, "int"));
  } else if (c.contains("float")) {
    prefs.setFloat(key, headless::floatValue(c, "float"));
  } else if (c.contains("string")) {
    prefs.setString(key, needString(c, "string"));
  } else {
    throw CommandError("set needs \"int\", \"float\" or \"string\"");
  }
  return nullptr;
}

// The script names the type because each has its own getter, and "default" must fit that same
// type. An absent key "hp" read as int with default 3 answers value 3 and absent true.
json get(GameHost& host, const json& c) {
  std::string key = needString(c, "key");
  std::string type = needString(c, "type");
  auto& prefs = host.prefs();
  json out = {{"key", key}};
  const bool def = c.contains("default");
  if (type == "int") {
    out["value"] = prefs.getInt(key, def ? headless::intValue(c, "default") : 0);
  } else if (type == "float") {
    out["value"] = prefs.getFloat(key, def ? headless::floatValue(c, "default") : 0.0f);
  } else if (type == "string") {
    out["value"] = prefs.getString(key, def ? needString(c, "default") : "");
  } else {
    throw CommandError("\"type\" must be int, float or string");
  }
  // Tells a fallback apart from a stored value that happens to equal it.
  if (!prefs.has(key)) out["absent"] = true;
  return out;
}

// Reads through the component's own type table, so a field must be listed there to be seen.
json field(GameHost& host, const json& c) {
  std::string comp = needString(c, "component");
  std::string name = needString(c, "field");
  Component& t = target(host.world(), c, comp);
  const FieldInfo* f = t.type().field(name);
  if (!f) throw CommandError(comp + " has no field " + name);
  return {{"value", f->get(t)}};
}

// Writes when "value" is given and reads otherwise. GameHost's constructor resets the statics, so
// a value set here does not carry over into a host made later.
json staticValue(GameHost&, const json& c) {
  std::string name = needString(c, "name");
  auto& statics = Statics::instance();
  if (!statics.has(name)) throw CommandError("no static " + name);
  if (c.contains("value")) {
    if (!statics.set(name, c["value"])) throw CommandError("value does not fit " + name);
    return nullptr;
  }
  return {{"value", statics.get(name)}};
}

json find(GameHost& host, const json& c) {
  Entity* e = host.world().findAny(needString(c, "name"));
  // A missing entity is an answer here, not an error as in target(), so a script can check that
  // something is gone.
  if (!e) return {{"exists", false}};
  Vec3 p = e->transform().position();
  const std::string& layer = layerName(e->layer());
  // A layer without a name is given as its number in text, so an unnamed layer 12 answers "12".
  return {{"exists", true}, {"active", e->active()}, {"x", p.x}, {"y", p.y}, {"tag", e->tag()},
          {"layer", layer.empty() ? std::to_string(e->layer()) : layer}};
}

// "tag" wins when both fields are given. Counting by component takes active entities only, and an
// entity counts once.
json count(GameHost& host, const json& c) {
  World& world = host.world();
  int n = 0;
  if (c.contains("tag")) {
    n = static_cast<int>(world.findAllWithTag(needString(c, "tag")).size());
  } else {
    std::string comp = needString(c, "component");
    // Without this check a misspelt type would answer 0, which looks like a real count.
    if (!ComponentRegistry::instance().find(comp)) throw CommandError("no component type " + comp);
    world.forEach([&](Entity& e) {
      if (e.active() && e.get(comp)) ++n;
    });
  }
  return {{"count", n}};
}

// Answers the string held by the Text component. An entity without one is an error, so it cannot
// be mistaken for an empty text.
json textOf(GameHost& host, const json& c) {
  std::string name = needString(c, "entity");
  Entity* e = host.world().findAny(name);
  if (!e) throw CommandError("no entity " + name);
  Text* t = e->get<Text>();
  if (!t) throw CommandError("entity " + name + " has no text");
  return {{"text", t->text}};
}

json records(GameHost& host, const json& c) {
  std::string kind = needString(c, "kind");
  bool known = false;
  for (auto* k : kRecordKinds) known |= (kind == k);
  // An unknown kind is refused, since an empty list would read as "nothing was recorded".
  if (!known) throw CommandError("no record kind " + kind);
  return {{"records", host.records().of(kind)}};
}

// Writes the saved state now. The host shuts down only once, so the later call in runDesktop does
// nothing, and values set after this are not written by it.
json quit(GameHost& host, const json&) {
  host.shutdown();
  return nullptr;
}

// The initializer runs during static initialization and fills the command table by name. The &&
// chain stops at the first registration that returns false, leaving the names after it
// unregistered. Script names can differ from the functions: "text" runs typeText and "static" runs
// staticValue.
[[maybe_unused]] const bool registered =
    registerHeadlessCommand("step", step) && registerHeadlessCommand("load", load) &&
    registerHeadlessCommand("scene", scene) && registerHeadlessCommand("press", press) &&
    registerHeadlessCommand("release", release) && registerHeadlessCommand("tap", tap) &&
    registerHeadlessCommand("axis", axis) && registerHeadlessCommand("pointer", pointer) &&
    registerHeadlessCommand("text", typeText) && registerHeadlessCommand("call", call) &&
    registerHeadlessCommand("set", set) && registerHeadlessCommand("get", get) &&
    registerHeadlessCommand("field", field) && registerHeadlessCommand("static", staticValue) &&
    registerHeadlessCommand("find", find) && registerHeadlessCommand("count", count) &&
    registerHeadlessCommand("text_of", textOf) && registerHeadlessCommand("records", records) &&
    registerHeadlessCommand("quit", quit, true);

}  // namespace

}  // namespace zop
