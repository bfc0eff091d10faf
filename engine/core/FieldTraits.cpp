/*
 * Turns raw JSON values into checked engine values for the field setters. Plain data such as
 * layers, vectors and colours is converted straight away, while an entity reference is checked
 * against the known ids first and looked up only when its setter runs. Bad input leaves by a
 * LoadError holding just the reason.
 */
#include "engine/core/FieldTraits.h"

#include <cstdio>

#include "engine/core/AssetStore.h"
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"

namespace zop {

// Names go through the current layer table, so the same text can give another number once
// setLayerNames has replaced that table.
int layerFromJson(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v < 0 || v > 31) throw LoadError("layer " + std::to_string(v) + " is not 0-31");
    return static_cast<int>(v);
  }
  if (j.is_string()) {
    int l = layerByName(j.get<std::string>());
    if (l < 0) throw LoadError("no layer named '" + j.get<std::string>() + "'");
    return l;
  }
  throw LoadError("a layer is a name or a number");
}

TemplateRef templateFromJson(const nlohmann::json& j, FieldContext& ctx) {
  if (j.is_null()) return {};
  std::string name;
  if (j.is_string()) name = j.get<std::string>();
  else if (j.is_object() && j.contains("template") && j["template"].is_string()) name = j["template"].get<std::string>();
  else throw LoadError("a template is named by a string");
  // An empty name means no template, just as null does, so neither needs an asset store in the
  // context.
  if (name.empty()) return {};
  if (!ctx.assets) throw LoadError("no templates here to find '" + name + "'");
  return TemplateRef{name, ctx.assets->blueprint(name)};
}

// Null and empty ids come back as "", which callers turn into an unset reference. A named id is
// checked while the data is read, so a misspelt one is reported before an entity is built.
std::string entityIdFromJson(const nlohmann::json& j, FieldContext& ctx) {
  std::string id;
  if (j.is_null()) return {};
  if (j.is_string()) id = j.get<std::string>();
  else if (j.is_object() && j.contains("entity") && j["entity"].is_string()) id = j["entity"].get<std::string>();
  else throw LoadError("a reference is {\"entity\": id}");
  if (id.empty()) return {};
  if (!ctx.hasId || !ctx.hasId(id)) throw LoadError("no entity '" + id + "' to refer to");
  return id;
}

std::string componentNameFromJson(const nlohmann::json& j) {
  if (j.is_object() && j.contains("component") && j["component"].is_string()) return j["component"].get<std::string>();
  return {};
}

Entity& resolveEntity(const IdScope& scope, const std::string& id) {
  Entity* e = scope.find(id);
  if (!e) throw LoadError("entity '" + id + "' was not made");
  return *e;
}

ValueSetter<EntityRef> FieldTraits<EntityRef>::compile(const nlohmann::json& j, FieldContext& ctx) {
  std::string id = entityIdFromJson(j, ctx);
  if (id.empty()) return [](EntityRef& f, const IdScope&) { f = {}; };
  // The entity is not looked up yet, so the setter keeps the id and asks the scope it is given on
  // each run. Running it with another scope therefore binds the field to that scope's entity.
  return [id](EntityRef& f, const IdScope& scope) { f = EntityRef(&resolveEntity(scope, id)); };
}

nlohmann::json FieldTraits<EntityRef>::toJson(const EntityRef& r) {
  Entity* e = r.get();
  return e ? nlohmann::json(e->name()) : nlohmann::json(nullptr);
}

namespace {
float num(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) throw LoadError(std::string(what) + " must be a number");
  return j.get<float>();
}
}  // namespace

Vec2 vec2FromJson(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 2) return {num(j[0], "x"), num(j[1], "y")};
  if (j.is_object() && j.contains("x") && j.contains("y")) return {num(j["x"], "x"), num(j["y"], "y")};
  throw LoadError("expected a vector [x, y]");
}

Vec3 vec3FromJson(const nlohmann::json& j) {
  if (j.is_array() && (j.size() == 2 || j.size() == 3))
    return {num(j[0], "x"), num(j[1], "y"), j.size() == 3 ? num(j[2], "z") : 0.0f};
  if (j.is_object() && j.contains("x") && j.contains("y"))
    return {num(j["x"], "x"), num(j["y"], "y"), j.contains("z") ? num(j["z"], "z") : 0.0f};
  throw LoadError("expected a vector [x, y] or [x, y, z]");
}

// Array components are used as they stand, with alpha 1 when there are three. Text holds bytes
// that are divided by 255, so "#FF8000" gives 1, about 0.502, 0 and alpha 1.
Color colorFromJson(const nlohmann::json& j) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4))
    return {num(j[0], "r"), num(j[1], "g"), num(j[2], "b"), j.size() == 4 ? num(j[3], "a") : 1.0f};
  if (j.is_string()) {
    // "#RRGGBB", "#RRGGBBAA", or Tiled's "#AARRGGBB" when tagged "argb:".
    std::string s = j.get<std::string>();
    bool argb = s.rfind("argb:", 0) == 0;
    if (argb) s = s.substr(5);
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) throw LoadError("a colour is #RRGGBB or #RRGGBBAA");
    // Alpha starts at 255 because six digits fill just the first three slots.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      unsigned x = 0;
      for (int k = 0; k < 2; ++k) {
        char c = s[i * 2 + k];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) throw LoadError("a colour is #RRGGBB or #RRGGBBAA");
        x = x * 16 + static_cast<unsigned>(d);
      }
      v[i] = x;
    }
    // With the tag, "argb:#80FF0000" reads as 128, 255, 0, 0; the first byte becomes alpha, giving
    // red at about half opacity. Six tagged digits carry no alpha and take the plain order below.
    if (argb && s.size() == 8) return {v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f, v[0] / 255.0f};
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  }
  throw LoadError("expected a colour [r, g, b, a] or \"#RRGGBB\"");
}

}  // namespace zop
