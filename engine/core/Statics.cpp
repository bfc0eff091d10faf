/*
 * Finds a registered static by name and works on the real variable through the closures stored in
 * its entry.
 */
#include "engine/core/Statics.h"

namespace zop {

// Built on first use, so registrations that run during static initialisation find it ready.
Statics& Statics::instance() {
  static Statics s;
  return s;
}

void Statics::resetAll() {
  for (auto& [n, e] : entries_) e.reset();
}

bool Statics::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

nlohmann::json Statics::get(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nlohmann::json(nullptr) : it->second.get();
}

bool Statics::set(std::string_view name, const nlohmann::json& value) {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.set(value);
}

}  // namespace zop
