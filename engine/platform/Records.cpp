/*
 * Appends JSON records to one list per kind and hands back copies of them, with each method
 * holding the one mutex for its whole body.
 */
#include "engine/platform/Records.h"

namespace zop {

void Records::add(std::string_view kind, nlohmann::json record) {
  std::lock_guard lock(mutex_);
  auto it = byKind_.find(kind);
  if (it == byKind_.end()) it = byKind_.emplace(std::string(kind), std::vector<nlohmann::json>{}).first;
  auto& list = it->second;
  // At 10000 records the oldest 1000 go in one cut, so the costly shift of the vector comes once
  // per 1000 adds.
  if (list.size() >= kMaxPerKind) list.erase(list.begin(), list.begin() + static_cast<long>(kMaxPerKind / 10));
  list.push_back(std::move(record));
}

std::vector<nlohmann::json> Records::of(std::string_view kind) const {
  std::lock_guard lock(mutex_);
  auto it = byKind_.find(kind);
  return it == byKind_.end() ? std::vector<nlohmann::json>{} : it->second;
}

void Records::clear() {
  std::lock_guard lock(mutex_);
  byKind_.clear();
}

}  // namespace zop
