/*
 * Reads field values from JSON in two stages and writes them back out in one. `compile` checks the
 * JSON's kind and range and copies the value out, so most bad data throws before a component is
 * touched. The setter it returns runs later, once entities exist, and stores the value in the
 * field; plain values ignore the IdScope it receives, which is there for references that need
 * entities looked up. Lists recurse into the specialisation of their element type, so their items
 * follow the same rules as single fields.
 */
#pragma once
// How each kind of field value is read from data and written back out. A specialisation gives
// `compile` (JSON -> a setter, throwing LoadError with the reason) and `toJson`.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/LoadError.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace zop {

// Holds its value by copy, so the JSON may be gone by the time it runs, and one setter can fill
// the same field on many components.
template <class T>
using ValueSetter = std::function<void(T&, const IdScope&)>;

// Declared without a body on purpose: a field type with no specialisation stops the build instead
// of failing at load. Enable lets a specialisation cover a whole family of types, such as all
// enums.
template <class T, class Enable = void>
struct FieldTraits;

/// Reads a layer by name (from the layer table) or number.
int layerFromJson(const nlohmann::json& j);
/// Reads a template name and resolves it through the asset store.
TemplateRef templateFromJson(const nlohmann::json& j, FieldContext& ctx);
/// Reads an entity reference {"entity": id} (or a bare id string) and checks the id exists.
std::string entityIdFromJson(const nlohmann::json& j, FieldContext& ctx);
/// The component type name of {"entity": id, "component": name}, or "" when absent.
std::string componentNameFromJson(const nlohmann::json& j);
/// The entity with that id; throws LoadError when it is missing.
Entity& resolveEntity(const IdScope& scope, const std::string& id);

// C++ counts bool as arithmetic, so it is kept out here; its own specialisation takes true or
// false and refuses numbers.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  // All integral widths report "int", and double reports "float" as well, so the name does not
  // tell the exact C++ type.
  static const char* name() { return std::is_integral_v<T> ? "int" : "float"; }
  static ValueSetter<T> compile(const nlohmann::json& j, FieldContext&) {
    if (!j.is_number()) throw LoadError(std::string("expected a number, got ") + j.type_name());
    if constexpr (std::is_integral_v<T>) {
      // Goes by how the number is written: 3.0 is stored as floating point and is refused for a
      // whole-number field, though its value is whole.
      if (!j.is_number_integer()) throw LoadError("expected a whole number");
      // Must come before the narrowing read below: 300 for a uint8_t field would otherwise arrive
      // as 44 without an error.
      if (!wholeIn(j, static_cast<long long>(std::numeric_limits<T>::min()),
                   static_cast<long long>(std::numeric_limits<T>::max())))
        throw LoadError("number out of range");
    }
    // A float field also takes whole numbers, as the checks above apply to integral T only: 2 is
    // read as 2.0.
    T v = j.get<T>();
    return [v](T& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(const T& v) { return v; }
};

template <>
struct FieldTraits<bool> {
  static const char* name() { return "bool"; }
  static ValueSetter<bool> compile(const nlohmann::json& j, FieldContext&) {
    if (!j.is_boolean()) throw LoadError(std::string("expected true or false, got ") + j.type_name());
    bool v = j.get<bool>();
    return [v](bool& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(bool v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static const char* name() { return "string"; }
  static ValueSetter<std::string> compile(const nlohmann::json& j, FieldContext&) {
    if (!j.is_string()) throw LoadError(std::string("expected a string, got ") + j.type_name());
    std::string v = j.get<std::string>();
    return [v](std::string& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(const std::string& v) { return v; }
};

Vec2 vec2FromJson(const nlohmann::json& j);
Vec3 vec3FromJson(const nlohmann::json& j);
Color colorFromJson(const nlohmann::json& j);

template <>
struct FieldTraits<Vec2> {
  static const char* name() { return "vector2"; }
  static ValueSetter<Vec2> compile(const nlohmann::json& j, FieldContext&) {
    Vec2 v = vec2FromJson(j);
    return [v](Vec2& f, const IdScope&) { f = v; };
  }
  // The braces build a JSON array, so (1.5, -2) is written as [1.5, -2.0], with no x or y keys.
  static nlohmann::json toJson(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Vec3> {
  static const char* name() { return "vector3"; }
  static ValueSetter<Vec3> compile(const nlohmann::json& j, FieldContext&) {
    Vec3 v = vec3FromJson(j);
    return [v](Vec3& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(Vec3 v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldTraits<Color> {
  static const char* name() { return "colour"; }
  static ValueSetter<Color> compile(const nlohmann::json& j, FieldContext&) {
    Color v = colorFromJson(j);
    return [v](Color& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldTraits<LayerMask> {
  static const char* name() { return "layer mask"; }
  static ValueSetter<LayerMask> compile(const nlohmann::json& j, FieldContext&) {
    LayerMask m;
    // The form decides the meaning. A plain number is the finished bit pattern, while numbers
    // inside a list are layer numbers: 8 sets bit 3 alone, but [8] sets bit 8, which is 256.
    if (j.is_number_integer()) {
      m.bits = static_cast<uint32_t>(j.get<long long>());
    } else if (j.is_array()) {
      // Or-ing makes the order of the list irrelevant and a layer listed twice harmless.
      for (auto& e : j) m.bits |= 1u << layerFromJson(e);
    } else if (j.is_string()) {
      m.bits = 1u << layerFromJson(j);
    } else {
      throw LoadError("expected a layer mask: a number or a list of layer names");
    }
    return [m](LayerMask& f, const IdScope&) { f = m; };
  }
  static nlohmann::json toJson(LayerMask m) { return m.bits; }
};

template <>
struct FieldTraits<EntityRef> {
  static const char* name() { return "entity"; }
  static ValueSetter<EntityRef> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const EntityRef& r);
};

template <>
struct FieldTraits<TemplateRef> {
  static const char* name() { return "template"; }
  // Resolved here and not in the setter, because a template comes from the asset store and needs
  // no entity to exist.
  static ValueSetter<TemplateRef> compile(const nlohmann::json& j, FieldContext& ctx) {
    TemplateRef t = templateFromJson(j, ctx);
    return [t](TemplateRef& f, const IdScope&) { f = t; };
  }
  // An empty reference is written as null, a set one as the template's name.
  static nlohmann::json toJson(const TemplateRef& t) {
    return t ? nlohmann::json(t.name) : nlohmann::json(nullptr);
  }
};

/// Enumerations are stored as their number.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const char* name() { return "int"; }
  static ValueSetter<T> compile(const nlohmann::json& j, FieldContext&) {
    if (!j.is_number_integer()) throw LoadError(std::string("expected a whole number, got ") + j.type_name());
    T v = static_cast<T>(j.get<long long>());
    return [v](T& f, const IdScope&) { f = v; };
  }
  static nlohmann::json toJson(T v) { return static_cast<long long>(v); }
};

// Applies to lists of lists too, since the element type may itself be a vector.
template <class T>
struct FieldTraits<std::vector<T>> {
  static const char* name() { return "list"; }
  static ValueSetter<std::vector<T>> compile(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_array()) throw LoadError(std::string("expected a list, got ") + j.type_name());
    std::vector<ValueSetter<T>> items;
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        items.push_back(FieldTraits<T>::compile(j[i], ctx));
      } catch (const LoadError& e) {
        // Adds the zero-based position to the reason. Nested lists add one prefix per level, as in
        // "item 2: item 0: expected a number, got string".
        throw LoadError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    return [items](std::vector<T>& f, const IdScope& scope) {
      // The list from the data replaces what the component's initialiser put there and is not
      // appended: three default items and two in the data leave two, and an empty list clears the
      // field. Sizing comes first because each setter writes into an existing element.
      f.assign(items.size(), T{});
      // A setter may still throw here when a reference cannot be resolved; the elements after it
      // then keep their value-initialised state.
      for (size_t i = 0; i < items.size(); ++i) items[i](f[i], scope);
    };
  }
  static nlohmann::json toJson(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::toJson(e));
    return a;
  }
};

}  // namespace zop
