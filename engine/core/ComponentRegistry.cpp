/*
 * Keeps one heap-allocated record per component type name, so pointers to a record stay valid as
 * the map grows.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace zop {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

ComponentType& ComponentRegistry::emplace(std::string name) {
  if (types_.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  // Size before insertion: the first type gets 0, the third 2. Removing types would break this
  // numbering.
  t->index = static_cast<uint32_t>(types_.size());
  ComponentType& ref = *t;
  types_.emplace(std::move(name), std::move(t));
  return ref;
}

}  // namespace zop
