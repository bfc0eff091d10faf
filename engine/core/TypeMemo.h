#pragma once
// What a subsystem learns about a component class from its first instance (which of its kinds it
// is, by casts), kept by type: a course adds 24,000 components in one step, and a chain of
// dynamic_casts for each cost more than building the rest of the block.
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace zop {

template <class V>
class TypeMemo {
 public:
  /// The value for c's type: `learn(c)` the first time that type is seen, the kept value after.
  /// Sound because types are never freed and every instance of a type is the one class it makes.
  template <class F>
  V get(const Component& c, F&& learn) {
    const ComponentType* t = &c.type();
    auto it = values_.find(t);
    if (it == values_.end()) it = values_.emplace(t, learn(c)).first;
    return it->second;
  }

 private:
  std::unordered_map<const ComponentType*, V> values_;
};

}  // namespace zop
