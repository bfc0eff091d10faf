/*
 * Finds the components a control's call is meant for, converts its argument to what the method
 * takes and makes the call. invoke() resolves the target, then tries either the named component or
 * every live one with the method. The argument comes from the control's value when arg is empty,
 * and otherwise from argFromText(). compile() checks a call's JSON and returns a setter that fills
 * in a UiCall; toJson() writes one back.
 */
#include "engine/ui/UiCall.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zop {

// Empty text reads as false, zero or an empty string, depending on kind. Numbers must use up the
// whole text: "12" reads as an int, "12px" does not.
bool argFromText(const std::string& text, ArgKind kind, Arg& out) {
  switch (kind) {
    case ArgKind::None: out = std::monostate{}; return true;
    case ArgKind::String: out = text; return true;
    case ArgKind::Bool:
      if (text == "true" || text == "1") out = true;
      else if (text == "false" || text == "0" || text.empty()) out = false;
      else return false;
      return true;
    case ArgKind::Int: {
      int v = 0;
      const char* end = text.data() + text.size();
      auto r = std::from_chars(text.data(), end, v);
      // from_chars reports an error on empty input, so that case is settled before its result is
      // checked.
      if (text.empty()) v = 0;
      else if (r.ec != std::errc() || r.ptr != end) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      if (text.empty()) { out = 0.0f; return true; }
      char* end = nullptr;
      float v = std::strtof(text.c_str(), &end);
      // The finite check also refuses text that overflows a float, such as "1e50".
      if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
      out = v;
      return true;
    }
  }
  return false;
}

int UiCall::invoke(World& world, const Arg* value) const {
  if (method.empty()) return 0;
  Entity* e = target.get();
  if (!e) {
    logParts("interface call ", method, ": its target entity is gone or was never set");
    return 0;
  }
  auto callOne = [&](Component& c) -> bool {
    const CallInfo* info = c.type().call(method);
    if (!info) return false;
    Arg a;
    // An arg written in data wins over the control's value. With neither, argFromText() gets the
    // empty text and yields the kind's default.
    if (arg.empty() && value) {
      if (!coerceArg(*value, info->param, a)) {
        // A string-typed method hears any value as its text.
        if (info->param == ArgKind::String) a = std::visit([](auto& v) -> std::string {
              using V = std::decay_t<decltype(v)>;
              // Numbers go through std::to_string, so a float of 0.5 converted here arrives as
              // "0.500000".
              if constexpr (std::is_same_v<V, std::monostate>) return "";
              else if constexpr (std::is_same_v<V, std::string>) return v;
              else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
              else return std::to_string(v);
            }, *value);
        else if (info->param == ArgKind::None) a = std::monostate{};
        else {
          logParts(e->name(), ": ", c.type().name, ".", method, " takes ", argKindName(info->param),
                   ", not the control's ", argKindName(kindOf(*value)));
          return false;
        }
      }
    } else if (!argFromText(arg, info->param, a)) {
      logParts(e->name(), ": ", c.type().name, ".", method, " takes ", argKindName(info->param), "; \"", arg,
               "\" is not one");
      return false;
    }
    return world.call(c, method, a);
  };
  int handled = 0;
  if (!component.empty()) {
    Component* c = e->get(component);
    if (!c) logParts("interface call ", method, ": ", e->name(), " has no ", component);
    else if (!c->type().call(method)) logParts("interface call: ", component, " has no method ", method);
    else handled += callOne(*c);
    return handled;
  }
  // A called method may change the component list, so the loop goes by index and reads the size
  // again on each round.
  for (size_t i = 0; i < e->components().size(); ++i) {
    Component* c = e->components()[i].get();
    if (c->alive() && c->type().call(method) && callOne(*c)) ++handled;
    // The call may have destroyed the target, in which case its remaining components are not
    // called.
    if (e->destroyed()) break;
  }
  if (!handled) logParts("interface call: no component of ", e->name(), " took ", method);
  return handled;
}

ValueSetter<UiCall> FieldTraits<UiCall>::compile(const nlohmann::json& j, FieldContext& ctx) {
  if (!j.is_object()) throw LoadError("a call is {\"target\": ..., \"method\": ..., \"arg\": ...}");
  // Unknown keys are refused, so a misspelt one fails at load instead of being ignored.
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "component" && k != "method" && k != "arg") throw LoadError("a call has no key '" + k + "'");
  ValueSetter<EntityRef> target = FieldTraits<EntityRef>::compile(j.value("target", nlohmann::json()), ctx);
  auto text = [&](const char* key) {
    if (!j.contains(key)) return std::string();
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    // A bare 5 or true is kept as the text "5" or "true", which argFromText() can read once the
    // method's kind is known.
    if (v.is_number() || v.is_boolean()) return v.dump();
    throw LoadError(std::string("\"") + key + "\" of a call must be text");
  };
  UiCall c;
  c.component = text("component");
  c.method = text("method");
  c.arg = text("arg");
  if (c.method.empty()) throw LoadError("a call needs a method");
  // The strings are the same for each use, but the target is set through the scope passed in,
  // after the copy that would overwrite it.
  return [c, target](UiCall& f, const IdScope& scope) {
    f = c;
    target(f.target, scope);
  };
}

nlohmann::json FieldTraits<UiCall>::toJson(const UiCall& c) {
  return {{"target", FieldTraits<EntityRef>::toJson(c.target)}, {"component", c.component}, {"method", c.method},
          {"arg", c.arg}};
}

}  // namespace zop
