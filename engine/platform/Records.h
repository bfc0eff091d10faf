#pragma once
// What the game sent out of itself (log lines, shares, clipboard texts, vibrations, rumbles,
// screenshots, opened links), kept in order so tests and headless scripts can read it.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zop {

class Records {
 public:
  /// Appends a record of `kind`. Safe from any thread.
  void add(std::string_view kind, nlohmann::json record);
  /// Everything of `kind` so far, oldest first.
  std::vector<nlohmann::json> of(std::string_view kind) const;
  void clear();
  /// Caps each kind's list so a long run cannot grow without end; oldest go first.
  static constexpr size_t kMaxPerKind = 10000;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<nlohmann::json>, std::less<>> byKind_;
};

}  // namespace zop
