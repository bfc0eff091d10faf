/*
 * Turns an animator controller's JSON into the shared object that Animators play, and hands it to
 * component fields. A field's compile() calls load(), which finds the file under anim/ and answers
 * from a process-wide cache or calls parse(). parse() reads parameters, then states, then start
 * and transitions, because the later parts refer to the earlier by index. A name it cannot resolve
 * ends in a LoadError carrying the document's name, so the indexes in a finished transition point
 * at real entries.
 */
#include "engine/render/AnimatorController.h"

#include <map>
#include <mutex>

#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"

namespace zop {

int AnimatorController::param(std::string_view n) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::state(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

AnimCondition condition(const AnimatorController& c, const std::string& key, const nlohmann::json& v) {
  AnimCondition out;
  out.param = c.param(key);
  if (out.param < 0) throw LoadError("condition on unknown parameter '" + key + "'");
  switch (c.params[static_cast<size_t>(out.param)].kind) {
    case ParamKind::Trigger:
      // Only true is accepted, because a trigger is tested for being set; there is no form for
      // "not set". out.test stays at its default.
      if (!v.is_boolean() || !v.get<bool>()) throw LoadError("trigger '" + key + "' is tested with true");
      return out;
    case ParamKind::Bool:
      if (!v.is_boolean()) throw LoadError("bool '" + key + "' is tested with true or false");
      out.test = v.get<bool>() ? AnimCondition::Test::IsTrue : AnimCondition::Test::IsFalse;
      return out;
    case ParamKind::Float:
      // The shape is checked before v[0] and v[1] are used. [">", 0.5] becomes Above with value
      // 0.5.
      if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_number())
        throw LoadError("float '" + key + "' is tested with [\">\", value] or [\"<\", value]");
      if (v[0] == ">") out.test = AnimCondition::Test::Above;
      else if (v[0] == "<") out.test = AnimCondition::Test::Below;
      else throw LoadError("float '" + key + "' is tested with \">\" or \"<\"");
      out.value = v[1].get<float>();
      return out;
  }
  return out;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(const nlohmann::json& doc,
                                                                    const std::string& where,
                                                                    const AssetStore& assets) {
  auto c = std::make_shared<AnimatorController>();
  try {
    if (!doc.is_object()) throw LoadError("an animator controller is an object");
    if (doc.contains("parameters")) {
      if (!doc["parameters"].is_object()) throw LoadError("parameters must be an object of name: kind");
      // nlohmann::json walks an object in key order, so indexes follow the sorted names, not their
      // order in the document.
      for (auto& [n, k] : doc["parameters"].items()) {
        AnimParam p{n};
        if (k == "bool") p.kind = ParamKind::Bool;
        else if (k == "trigger") p.kind = ParamKind::Trigger;
        else if (k == "float") p.kind = ParamKind::Float;
        else throw LoadError("parameter '" + n + "' must be bool, trigger or float");
        c->params.push_back(std::move(p));
      }
    }
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty())
      throw LoadError("states must be an object with at least one state");
    for (auto& [n, s] : doc["states"].items()) {
      if (!s.is_object()) throw LoadError("state '" + n + "' must be an object");
      AnimState st;
      st.name = n;
      st.fps = s.value("fps", 8.0f);
      st.loop = s.value("loop", true);
      if (!(st.fps > 0)) throw LoadError("state '" + n + "': fps must be positive");
      // Animator divides by the frame count and shows frame 0 on entry, so a state may not be
      // empty.
      if (!s.contains("frames") || !s["frames"].is_array() || s["frames"].empty())
        throw LoadError("state '" + n + "' needs a list of frames");
      for (auto& f : s["frames"]) {
        std::string why;
        SpriteRef r = f.is_string() ? SpriteRef::find(assets, f.get<std::string>(), &why) : SpriteRef{};
        if (!r) throw LoadError("state '" + n + "': " + (why.empty() ? "frames are sprite names" : why));
        st.frames.push_back(r);
      }
      if (s.contains("events")) {
        for (auto& e : s.at("events")) {
          AnimEvent ev;
          ev.frame = e.at("frame").get<int>();
          ev.call = e.at("call").get<std::string>();
          if (e.contains("arg") && !argFromJson(e["arg"], ev.arg)) throw LoadError("state '" + n + "': bad event arg");
          // Playback goes no further than the last frame, so an event beyond it would never be
          // sent.
          if (ev.frame < 0 || ev.frame >= static_cast<int>(st.frames.size()))
            throw LoadError("state '" + n + "': event frame " + std::to_string(ev.frame) + " is not one of its frames");
          st.events.push_back(std::move(ev));
        }
      }
      c->states.push_back(std::move(st));
    }
    // state() needs the full list, so this comes after the loop. Without "start" the default index
    // stands.
    if (doc.contains("start")) {
      c->start = c->state(doc["start"].get<std::string>());
      if (c->start < 0) throw LoadError("start state '" + doc["start"].get<std::string>() + "' does not exist");
    }
    if (doc.contains("transitions")) {
      for (auto& t : doc.at("transitions")) {
        AnimTransition tr;
        std::string from = t.at("from").get<std::string>(), to = t.at("to").get<std::string>();
        tr.from = from == "*" ? -1 : c->state(from);
        tr.to = c->state(to);
        // -1 means both any state and not found, so the text of from tells them apart.
        if (from != "*" && tr.from < 0) throw LoadError("transition from unknown state '" + from + "'");
        if (tr.to < 0) throw LoadError("transition to unknown state '" + to + "'");
        // Counted in plays, as in normalizedTime(): 0.5 is half way through the first. Negative
        // means no time condition.
        tr.after = t.value("after", -1.0f);
        if (t.contains("when")) {
          if (!t["when"].is_object()) throw LoadError("\"when\" must be an object of parameter: test");
          for (auto& [k, v] : t["when"].items()) {
            tr.when.push_back(condition(*c, k, v));
            // Animator::advance() reads this to let an any-state transition restart the state it
            // is already in.
            tr.usesTrigger |= c->params[static_cast<size_t>(tr.when.back().param)].kind == ParamKind::Trigger;
          }
        }
        // Such a transition would hold on every frame, since holds() would have nothing to refuse.
        if (tr.when.empty() && tr.after < 0)
          throw LoadError("transition " + from + " -> " + to + " has neither \"when\" nor \"after\"");
        c->transitions.push_back(std::move(tr));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(where + ": " + e.what());
  } catch (const LoadError& e) {
    throw LoadError(where + ": " + e.what());
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const AssetStore& assets, std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  // Without separators or dots the name cannot lead out of anim/: "hero" becomes anim/hero.json.
  if (name.empty() || name.find_first_of("/\\.") != std::string_view::npos)
    throw LoadError("'" + std::string(name) + "' is not an animator controller name");
  auto path = assets.find("anim/" + std::string(name) + ".json");
  if (!path) throw LoadError("no animator controller '" + std::string(name) + "' (anim/" + std::string(name) + ".json)");
  // Held through parsing, so threads asking for the same controller parse it once and share the
  // result. The mutex is not recursive: parse() must not call load().
  std::lock_guard lock(mutex);
  auto it = cache.find(path->string());
  if (it != cache.end()) return it->second;
  // If this throws, nothing is cached and the next load() tries again.
  auto c = parse(parseJson(readFile(*path), path->string()), path->string(), assets);
  // parse() made the object non-const, so the cast is valid; the name is written before the cache
  // shares the object. toJson() writes this name back.
  const_cast<AnimatorController&>(*c).name = std::string(name);
  cache[path->string()] = c;
  return c;
}

ValueSetter<AnimatorControllerRef> FieldTraits<AnimatorControllerRef>::compile(const nlohmann::json& j,
                                                                                FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    return [](AnimatorControllerRef& f, const IdScope&) { f = {}; };
  if (!j.is_string()) throw LoadError("an animator controller is named by a string");
  if (!ctx.assets) throw LoadError("no asset folders here to find animator '" + j.get<std::string>() + "'");
  // Loaded here, once, so a bad name fails while the field is compiled; the setter only copies the
  // reference.
  AnimatorControllerRef r{AnimatorController::load(*ctx.assets, j.get<std::string>())};
  return [r](AnimatorControllerRef& f, const IdScope&) { f = r; };
}

nlohmann::json FieldTraits<AnimatorControllerRef>::toJson(const AnimatorControllerRef& r) {
  return r ? nlohmann::json(r.controller->name) : nlohmann::json(nullptr);
}

}  // namespace zop
