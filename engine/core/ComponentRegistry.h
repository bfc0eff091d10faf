#pragma once
// Every component class, by name. A class registers itself with ZOP_COMPONENT in its .cpp and
// describes its fields and calls in a static `reflect(Reflector<T>&)` beside its members.
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/Entity.h"
#include "engine/core/StringHash.h"

namespace zop {

template <class T>
class Reflector;

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  /// The type registered under `name`, or nullptr.
  const ComponentType* find(std::string_view name) const;
  /// Registers T under `name`; returns the record (TypeOf<T>::type points at it).
  template <class T>
  const ComponentType& add(std::string name);
  template <class F>
  void forEach(F&& fn) const {
    for (auto& [n, t] : types_) fn(*t);
  }

 private:
  ComponentType& emplace(std::string name);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>, StringHash, std::equal_to<>> types_;
};

namespace detail {
template <class T>
constexpr uint32_t hooksOf() {
  uint32_t h = 0;
  // &T::hook names Component's own function unless T (or a base between) overrides it.
  if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) h |= hook::Start;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= hook::Update;
  if constexpr (!std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>) h |= hook::PhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::activated), void (Component::*)()>) h |= hook::Activated;
  using C = void (Component::*)(const Contact&);
  if constexpr (!std::is_same_v<decltype(&T::contactBegin), C> || !std::is_same_v<decltype(&T::contactStay), C> ||
                !std::is_same_v<decltype(&T::contactEnd), C>)
    h |= hook::Contact;
  if constexpr (!std::is_same_v<decltype(&T::triggerBegin), C> || !std::is_same_v<decltype(&T::triggerStay), C> ||
                !std::is_same_v<decltype(&T::triggerEnd), C>)
    h |= hook::Trigger;
  if constexpr (!std::is_same_v<decltype(&T::beforeDraw), void (Component::*)(Entity&)>) h |= hook::BeforeDraw;
  if constexpr (!std::is_same_v<decltype(&T::leftView), void (Component::*)()>) h |= hook::LeftView;
  using P = void (Component::*)(const PointerEvent&);
  if constexpr (!std::is_same_v<decltype(&T::pointerDown), P> || !std::is_same_v<decltype(&T::pointerDrag), P> ||
                !std::is_same_v<decltype(&T::pointerUp), P>)
    h |= hook::Pointer;
  return h;
}
}  // namespace detail

}  // namespace zop

#include "engine/core/Reflect.h"

namespace zop {

template <class T>
const ComponentType& ComponentRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from zop::Component");
  ComponentType& t = emplace(std::move(name));
  t.hooks = detail::hooksOf<T>();
  t.make = [] { return std::unique_ptr<Component>(new T()); };
  TypeOf<T>::type = &t;
  Reflector<T> r(t);
  if constexpr (requires { T::reflect(r); }) T::reflect(r);
  return t;
}

}  // namespace zop

/// Registers a component class under its own name. Use once, in the class's .cpp.
#define ZOP_COMPONENT(T) ZOP_COMPONENT_NAMED(T, #T)
#define ZOP_COMPONENT_NAMED(T, NAME)                                                              \
  namespace {                                                                                     \
  [[maybe_unused]] const ::zop::ComponentType& ZOP_CAT(zopRegistered_, __LINE__) =                \
      ::zop::ComponentRegistry::instance().add<T>(NAME);                                          \
  }
#define ZOP_CAT_(a, b) a##b
#define ZOP_CAT(a, b) ZOP_CAT_(a, b)
