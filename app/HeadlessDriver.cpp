#include "app/HeadlessDriver.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/GameHost.h"
#include "app/HeadlessArgs.h"
#include "app/HeadlessCommands.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"

namespace zop {

namespace {

using nlohmann::json;

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string needString(const json& c, const char* key) { return headless::text(c, key); }

// The entity named in the command, or the first in scene order carrying `component`.
Component& target(World& world, const json& c, const std::string& component) {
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
    if (!found) found = e.get(component);
  });
  if (!found) throw CommandError("no entity carries " + component);
  return *found;
}

const char* const kRecordKinds[] = {"log", "share", "clipboard", "vibration", "rumble", "screenshot", "url", "audio"};

}  // namespace

json HeadlessDriver::execute(const json& c) {
  if (!c.is_object()) throw CommandError("a command must be a JSON object");
  const std::string op = needString(c, "do");
  World& world = host_.world();
  Input& input = host_.input();

  if (op == "step") {
    const long long frames = stepFrames(c);
    for (long long i = 0; i < frames; ++i) host_.frame(kFrameTime);
    return nullptr;
  }
  if (op == "load") {
    world.scenes().load(needString(c, "scene"));
    host_.frame(kFrameTime);
    return nullptr;
  }
  if (op == "scene") return {{"scene", world.scenes().activeScene()}};
  if (op == "press" || op == "release" || op == "tap") {
    std::string b = needString(c, "button");
    if (!input.hasButton(b)) throw CommandError("no button \"" + b + "\" in the input settings");
    if (op == "tap") {
      input.setButton(b, true);
      input.setButton(b, false);
    } else {
      input.setButton(b, op == "press");
    }
    return nullptr;
  }
  if (op == "axis") {
    std::string name = needString(c, "name");
    if (!input.hasAxis(name)) throw CommandError("no axis \"" + name + "\" in the input settings");
    input.setAxis(name, static_cast<float>(headless::number(c, "value", -1, 1)));
    return nullptr;
  }
  if (op == "pointer") {
    bool down = headless::flag(c, "down", input.pointerHeld());
    const double limit = headless::kMaxCoordinate;
    input.setPointer({static_cast<float>(headless::number(c, "x", -limit, limit)),
                      static_cast<float>(headless::number(c, "y", -limit, limit))},
                     down);
    return nullptr;
  }
  if (op == "text") {
    input.typeText(needString(c, "text"));
    return nullptr;
  }
  if (op == "call") {
    std::string comp = needString(c, "component");
    std::string method = needString(c, "method");
    Component& target_ = target(world, c, comp);
    Arg arg;
    if (c.contains("arg") && !argFromJson(c["arg"], arg))
      throw CommandError("\"arg\" must be an int of 32 bits, a float within ±3.4e38, a bool or a string");
    if (!target_.type().call(method)) throw CommandError(comp + " has no method " + method);
    if (!world.call(target_, method, arg)) throw CommandError("cannot call " + comp + "." + method + " with that argument");
    return nullptr;
  }
  if (op == "set") {
    std::string key = needString(c, "key");
    auto& prefs = host_.prefs();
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
  if (op == "get") {
    std::string key = needString(c, "key");
    std::string type = needString(c, "type");
    auto& prefs = host_.prefs();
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
    if (!prefs.has(key)) out["absent"] = true;
    return out;
  }
  if (op == "field") {
    std::string comp = needString(c, "component");
    std::string field = needString(c, "field");
    Component& t = target(world, c, comp);
    const FieldInfo* f = t.type().field(field);
    if (!f) throw CommandError(comp + " has no field " + field);
    return {{"value", f->get(t)}};
  }
  if (op == "static") {
    std::string name = needString(c, "name");
    auto& statics = Statics::instance();
    if (!statics.has(name)) throw CommandError("no static " + name);
    if (c.contains("value")) {
      if (!statics.set(name, c["value"])) throw CommandError("value does not fit " + name);
      return nullptr;
    }
    return {{"value", statics.get(name)}};
  }
  if (op == "find") {
    Entity* e = world.findAny(needString(c, "name"));
    if (!e) return {{"exists", false}};
    Vec3 p = e->transform().position();
    const std::string& layer = layerName(e->layer());
    return {{"exists", true}, {"active", e->active()}, {"x", p.x}, {"y", p.y}, {"tag", e->tag()},
            {"layer", layer.empty() ? std::to_string(e->layer()) : layer}};
  }
  if (op == "count") {
    int n = 0;
    if (c.contains("tag")) {
      n = static_cast<int>(world.findAllWithTag(needString(c, "tag")).size());
    } else {
      std::string comp = needString(c, "component");
      if (!ComponentRegistry::instance().find(comp)) throw CommandError("no component type " + comp);
      world.forEach([&](Entity& e) {
        if (e.active() && e.get(comp)) ++n;
      });
    }
    return {{"count", n}};
  }
  if (op == "text_of") {
    std::string name = needString(c, "entity");
    Entity* e = world.findAny(name);
    if (!e) throw CommandError("no entity " + name);
    Text* t = e->get<Text>();
    if (!t) throw CommandError("entity " + name + " has no text");
    return {{"text", t->text}};
  }
  if (op == "records") {
    std::string kind = needString(c, "kind");
    bool known = false;
    for (auto* k : kRecordKinds) known |= (kind == k);
    if (!known) throw CommandError("no record kind " + kind);
    return {{"records", host_.records().of(kind)}};
  }
  if (op == "quit") {
    host_.shutdown();
    quit_ = true;
    return nullptr;
  }
  if (const HeadlessCommand* extra = findHeadlessCommand(op)) return (*extra)(host_, c);
  throw CommandError("unknown command \"" + op + "\"");
}

long long HeadlessDriver::stepFrames(const json& c) {
  if (c.contains("frames")) return headless::whole(c, "frames", 0, headless::kMaxStepFrames);
  double s = headless::number(c, "seconds", 0, headless::kMaxStepSeconds);
  return static_cast<long long>(std::ceil(s / kFrameTime - 1e-6));
}

int HeadlessDriver::run(std::istream& script) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      json cmd;
      try {
        cmd = json::parse(line);
      } catch (const json::exception&) {
        throw CommandError("not a JSON line");
      }
      json out = execute(cmd);
      if (!host_.failure().empty()) throw CommandError(host_.failure());
      if (!out.is_null()) out_ << out.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    } catch (const std::exception& e) {
      out_ << json{{"error", "line " + std::to_string(number) + ": " + e.what()}}.dump(-1, ' ', false,
                                                                             json::error_handler_t::replace)
           << '\n' << std::flush;
      return 2;
    }
    if (quit_) return 0;
  }
  host_.shutdown();
  return 0;
}

}  // namespace zop
