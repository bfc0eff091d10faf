/*
 * Changes an entity's own state, then tells the world, which keeps the lookups, activity and
 * component hooks in step. Setters return early when nothing changes, so the world hears only of
 * real changes.
 */
#include "engine/core/Entity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zop {

void Entity::setName(std::string name) {
  if (name == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(name);
  // The world is told last and given the old name, since `name_` already holds the new one.
  world_->renamed(*this, old);
}

void Entity::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  world_->retagged(*this, old);
}

void Entity::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logParts("entity ", name_, ": layer ", layer, " is not 0-31; kept ", layer_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  // An entity not yet live just stores the layer.
  if (live_ && !destroyed_) world_->entityLayerChanged(*this);
}

void Entity::setActive(bool on) {
  if (on == activeSelf_ || destroyed_) return;
  activeSelf_ = on;
  // Only the entity's own flag is set here; `active()` reads `activeInHierarchy_`, which also
  // depends on ancestors.
  world_->entityActiveChanged(*this);
}

void Entity::keepAcrossLoads() {
  // Only a root can be kept on its own; a child goes with its root.
  if (Entity* p = parent()) {
    // Detaching makes a child a root, so it no longer depends on its former parent being kept.
    transform_.setParent(nullptr, true);
    (void)p;
  }
  keep_ = true;
}

Entity* Entity::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->entity() : nullptr;
}

Component* Entity::get(std::string_view typeName) const {
  const ComponentType* t = ComponentRegistry::instance().find(typeName);
  if (!t) return nullptr;
  for (auto& c : components_)
    if (!c->removed_ && c->type_->is(*t)) return c.get();
  return nullptr;
}

Component* Entity::add(std::string_view typeName) {
  const ComponentType* t = ComponentRegistry::instance().find(typeName);
  if (!t) {
    logParts("entity ", name_, ": no component type ", typeName);
    return nullptr;
  }
  return &attach(t->make(), *t);
}

Component& Entity::attach(std::unique_ptr<Component> c, const ComponentType& type) {
  // Both back-pointers must be set before the world sees the component, because `world()` and
  // `type()` dereference them.
  c->entity_ = this;
  c->type_ = &type;
  components_.push_back(std::move(c));
  Component& ref = *components_.back();
  world_->componentAttached(ref, true);
  return ref;
}

void Entity::remove(Component& c) {
  if (c.entity_ != this) return;
  world_->componentRemoved(c);
}

}  // namespace zop
