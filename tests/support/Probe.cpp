/*
 * Keeps the single journal that probes write to, built on first use, and registers the test
 * components by name.
 */
#include "tests/support/Probe.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"

namespace zop::test {
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
}  // namespace zop::test

ZOP_COMPONENT_NAMED(zop::test::Probe, "Probe")
ZOP_COMPONENT_NAMED(zop::test::Holder, "Holder")
ZOP_STATIC(zop::test::Holder, counter)
