#pragma once
// What a subsystem learns about a component class from its first instance (which of its kinds it
// is, by casts), kept by type: a course adds 24,000 components in one step, and a chain of
// dynamic_casts for each cost more than building the rest of the block.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace zop {

template <class V>
class TypeMemo {
 public:
  /// The value for c's type: `learn(c)` the first time that type is seen, the kept value after.
  /// Sound because each registered type has its own index and makes instances of one class.
  template <class F>
  V get(const Component& c, F&& learn) {
    const uint32_t i = c.type().index;
    if (i >= values_.size()) values_.resize(i + 1);
    if (!values_[i]) values_[i] = learn(c);
    return *values_[i];
  }

 private:
  std::vector<std::optional<V>> values_;  // by ComponentType::index
};

}  // namespace zop
