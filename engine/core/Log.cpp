/*
 * Sends each line to stderr, if enabled, and then to the registered observers. One shared state
 * holds the list, the id counter and the switch, all guarded by its mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace zop {
namespace {
struct Observers {
  std::mutex mutex;
  std::vector<std::pair<int, std::function<void(std::string_view)>>> list;
  int next = 1;
  bool toStderr = true;
};
Observers& observers() {
  static Observers o;
  return o;
}
}  // namespace

void log(std::string_view line) {
  auto& o = observers();
  // Observers are called from this copy, so one that is removed while the line is going out may
  // still receive it.
  std::vector<std::function<void(std::string_view)>> copy;
  {
    std::lock_guard lock(o.mutex);
    // A string_view need not end in a null, so the length is passed explicitly.
    if (o.toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (auto& [id, fn] : o.list) copy.push_back(fn);
  }
  // Called outside the lock so an observer may log or remove itself.
  for (auto& fn : copy) fn(line);
}

int addLogObserver(std::function<void(std::string_view)> observer) {
  auto& o = observers();
  std::lock_guard lock(o.mutex);
  // Ids count up from 1 and are not reused after a removal.
  o.list.emplace_back(o.next, std::move(observer));
  return o.next++;
}

void removeLogObserver(int id) {
  auto& o = observers();
  std::lock_guard lock(o.mutex);
  std::erase_if(o.list, [id](auto& p) { return p.first == id; });
}

void setLogToStderr(bool on) {
  auto& o = observers();
  std::lock_guard lock(o.mutex);
  o.toStderr = on;
}

}  // namespace zop
