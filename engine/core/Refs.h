#pragma once
// Weak references to entities, components and templates. A reference to something destroyed
// reads as null; references never outlive the World that made their target.
#include <cstdint>
#include <memory>
#include <string>

namespace zop {

class Entity;
class Component;
struct Blueprint;

/// A weak reference to an entity: null once the entity is destroyed.
class EntityRef {
 public:
  EntityRef() = default;
  explicit EntityRef(Entity* e);
  /// The entity, or nullptr when unset or destroyed.
  Entity* get() const;
  Entity* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const EntityRef& o) const { return get() == o.get(); }

 private:
  Entity* entity_ = nullptr;
  uint32_t generation_ = 0;
};

/// A weak reference to a component of type T.
template <class T>
class CompRef {
 public:
  CompRef() = default;
  explicit CompRef(T* c);
  /// The component, or nullptr when unset, removed, or its entity destroyed.
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  EntityRef owner_;
  T* component_ = nullptr;
};

/// A template to spawn copies from, resolved when its scene or template is read.
struct TemplateRef {
  std::string name;
  std::shared_ptr<const Blueprint> blueprint;
  explicit operator bool() const { return blueprint != nullptr; }
};

}  // namespace zop
