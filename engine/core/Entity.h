#pragma once
// An entity: name, tag, layer, active flag, transform and components. Entities live in a World,
// which owns them; hold an EntityRef, not a pointer, across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Refs.h"
#include "engine/core/Transform.h"

namespace zop {

class World;

class Entity {
 public:
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  /// Changes the physics layer; the physics world re-filters contacts at once.
  void setLayer(int layer);

  /// The entity's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every ancestor active: only then does it get hooks.
  bool active() const { return activeInHierarchy_; }
  void setActive(bool on);

  bool destroyed() const { return destroyed_; }
  /// Keeps this entity (and its children) when a scene loads.
  void keepAcrossLoads();
  bool keptAcrossLoads() const { return keep_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Entity* parent() const;
  World& world() const { return *world_; }
  EntityRef ref() { return EntityRef(this); }

  /// The first component that is a T (or derives from it), or nullptr.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// The first component whose type is, or derives from, the named type.
  Component* get(std::string_view typeName) const;
  /// Adds a component of a registered type T; it starts before its first update.
  template <class T>
  T& add();
  /// Adds a component by registered type name; nullptr when no such type exists.
  Component* add(std::string_view typeName);
  /// Removes a component at the end of the frame; it gets no further hooks.
  void remove(Component& c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  uint32_t generation() const { return generation_; }

 private:
  friend class World;
  friend class Builder;
  friend class EntityRef;
  explicit Entity(World& w) : world_(&w), transform_(*this) {}
  Component& attach(std::unique_ptr<Component> c, const ComponentType& type);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keep_ = false;
  bool live_ = false;  // slot in use
  uint32_t generation_ = 0;
  uint32_t orderSlot_ = 0;
  // Entities sharing a name (or a tag) form a list in creation order, so lookups and removals
  // never scan and unique names cost no extra allocation.
  struct Links { Entity* prev = nullptr; Entity* next = nullptr; };
  Links nameLinks_, tagLinks_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// The registered type record of T; set when T registers.
template <class T>
struct TypeOf {
  static inline const ComponentType* type = nullptr;
};

template <class T>
T& Entity::add() {
  static_assert(std::is_base_of_v<Component, T>);
  const ComponentType* t = TypeOf<T>::type;
  if (!t) throw std::logic_error("component type is not registered");
  return static_cast<T&>(attach(t->make(), *t));
}

template <class T>
T* Component::get() const {
  return entity_->get<T>();
}

inline EntityRef::EntityRef(Entity* e) : entity_(e), generation_(e ? e->generation_ : 0) {}
inline Entity* EntityRef::get() const {
  return entity_ && entity_->live_ && entity_->generation_ == generation_ && !entity_->destroyed_ ? entity_
                                                                                                  : nullptr;
}

template <class T>
CompRef<T>::CompRef(T* c) : owner_(c ? &c->entity() : nullptr), component_(c) {}
template <class T>
T* CompRef<T>::get() const {
  return owner_.get() && component_->alive() ? component_ : nullptr;
}

}  // namespace zop
