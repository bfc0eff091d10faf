/*
 * Fills a ComponentType from member pointers, so that fields can be set and methods run by name
 * without knowing the class. ComponentRegistry::add passes a Reflector for the new record to
 * T::reflect, which chains the declarations. Each one is stored as a closure that takes a
 * Component& and casts it back to T. Names are unique within fields and within calls, and a later
 * declaration replaces an earlier one, so `base` belongs before the entries that override the
 * base's.
 */
#pragma once
// Declares a component's reflected fields and calls by name:
//   static void reflect(zop::Reflector<Coin>& r) {
//     r.field("value", &Coin::value).call("Collect", &Coin::Collect);
//   }
// `reflect` may also name a base class with `base<Base>()` so the base's fields and calls come too.
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldTraits.h"

namespace zop {

/// A reference to a component of type T on an entity of the same scene or template.
template <class T>
struct FieldTraits<CompRef<T>> {
  static const char* name() { return "component"; }
  static ValueSetter<CompRef<T>> compile(const nlohmann::json& j, FieldContext& ctx) {
    std::string id = entityIdFromJson(j, ctx);
    // An empty id clears the field and needs no lookup.
    if (id.empty()) return [](CompRef<T>& f, const IdScope&) { f = {}; };
    return [id](CompRef<T>& f, const IdScope& scope) {
      Entity& e = resolveEntity(scope, id);
      // Looked up only now because the component does not exist when the JSON is compiled. With
      // several matches the first on the entity is taken, and a class derived from T counts.
      T* c = e.get<T>();
      if (!c) throw LoadError("entity '" + id + "' has no component of the field's type");
      f = CompRef<T>(c);
    };
  }
  static nlohmann::json toJson(const CompRef<T>& r) {
    // Null as well when the component or its entity is gone, not just when the reference was never
    // set.
    T* c = r.get();
    return c ? nlohmann::json(c->entity().name()) : nlohmann::json(nullptr);
  }
};

template <class T>
class Reflector {
 public:
  explicit Reflector(ComponentType& t) : type_(t) {}

  // V is deduced from the member, which picks the FieldTraits; a wrong kind of value is thus
  // refused by `compile`.
  template <class V>
  Reflector& field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<V>::name();
    f.compile = [member](const nlohmann::json& j, FieldContext& ctx) -> Applier {
      ValueSetter<V> set = FieldTraits<V>::compile(j, ctx);
      // The cast is unchecked: the component must be a T or derive from it.
      return [member, set](Component& c, const IdScope& scope) { set(static_cast<T&>(c).*member, scope); };
    };
    f.get = [member](const Component& c) { return FieldTraits<V>::toJson(static_cast<const T&>(c).*member); };
    replace(std::move(f));
    return *this;
  }

  Reflector& call(std::string name, void (T::*fn)()) {
    add(std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  Reflector& call(std::string name, void (T::*fn)(int)) {
    // std::get does not convert, so the caller has to supply the kind recorded here; a float 2.0
    // will not serve as an int.
    add(std::move(name), ArgKind::Int,
        [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    return *this;
  }
  Reflector& call(std::string name, void (T::*fn)(float)) {
    add(std::move(name), ArgKind::Float,
        [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    return *this;
  }
  Reflector& call(std::string name, void (T::*fn)(bool)) {
    add(std::move(name), ArgKind::Bool,
        [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    return *this;
  }
  Reflector& call(std::string name, void (T::*fn)(std::string)) {
    add(std::move(name), ArgKind::String,
        [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    return *this;
  }
  // Recorded just like the by-value form, so callers see no difference between the two.
  Reflector& call(std::string name, void (T::*fn)(const std::string&)) {
    add(std::move(name), ArgKind::String,
        [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    return *this;
  }

  /// Checks a loaded component as a whole (see ComponentType::check).
  Reflector& check(void (*fn)(const T&)) {
    // There is one slot per type: a second `check` replaces the first, and `base` does not copy
    // the base's.
    type_.check = [fn](const Component& c) { fn(static_cast<const T&>(c)); };
    return *this;
  }

  /// Takes over the fields and calls of a registered base class B of T.
  template <class B>
  Reflector& base() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentType* b = TypeOf<B>::type;
    if (!b) throw std::logic_error("base component must be registered first");
    type_.bases.push_back(b);
    // The base's closures cast to B, which a T also is, so plain copies work. They are a snapshot:
    // later additions to B's record do not reach T.
    for (auto& f : b->fields) replace(f);
    for (auto& [n, c] : b->calls) type_.calls.insert_or_assign(n, c);
    return *this;
  }

 private:
  // Overwrites in place, so an overridden field keeps its position: with a and b from the base,
  // redeclaring a still gives a, b.
  void replace(FieldInfo f) {
    for (auto& x : type_.fields)
      if (x.name == f.name) { x = std::move(f); return; }
    type_.fields.push_back(std::move(f));
  }
  void add(std::string name, ArgKind k, std::function<void(Component&, const Arg&)> fn) {
    // `name` is copied into the record before the next line moves it into the key.
    CallInfo c{name, k, std::move(fn)};
    type_.calls.insert_or_assign(std::move(name), std::move(c));
  }
  ComponentType& type_;
};

}  // namespace zop
