#pragma once
// Steps the counters of an online course: finds its record by course ID and saves atomic
// increments, each step under one request id that every retry of it reuses, so the store
// applies it once however often the answer is lost. The installation's claim comes first (the
// server counts only claimed installations' steps). A step that gets no answer, or a busy or
// failing server, is kept and tried again later with a growing pause, while the game runs (a
// step still waiting when the game quits is lost; it is logged). A step the store refuses is
// logged and dropped. The work needs no screen: a play counted on a screen that closes at once
// still reaches the store; only the answer (`done`) is dropped when its guard is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"

namespace zop {
class World;
}

namespace zop::online {

enum class CounterAnswer {
  Counted,     ///< applied (or found applied by an earlier try)
  Starred,     ///< the server says this installation's star is on (a +1 while it was)
  NotStarred,  ///< the server says it is off (a -1 without a star)
  Waiting,     ///< no answer or a busy server: kept and tried again later
  Failed,      ///< refused, or no such course: dropped
};

struct CounterOutcome {
  CounterAnswer answer = CounterAnswer::Failed;
  std::optional<std::int64_t> stars;  ///< the course's star count after the step, when the store said
};

/// First pause before a kept step is tried again; each further try waits twice as long.
inline constexpr double kCounterRetrySeconds = 5;
inline constexpr double kCounterRetryMaxSeconds = 300;
/// Tries of a kept step before it is given up (and logged).
inline constexpr int kCounterTries = 8;

/// Adds `steps` ({"play": 1}, {"star": -1}) to the course's record. `done` hears the outcome;
/// Waiting comes at most once, and then the final outcome follows when there is one.
void stepCourseCounters(World& world, const std::string& courseId, std::map<std::string, int> steps,
                        std::function<void(const CounterOutcome&)> done = {}, const CallbackGuard* guard = nullptr);

/// Steps kept for a later try now.
int waitingCounterSteps(World& world);

}  // namespace zop::online

namespace zop::online {
struct CounterStep;
}

/// Holds the counter steps waiting for another try, on an entity kept across scenes; made when
/// the first step has to wait.
class CounterRetry final : public zop::Component {
 public:
  ~CounterRetry() override;
  void update() override;
  std::vector<std::shared_ptr<zop::online::CounterStep>> waiting;
  static void reflect(zop::Reflector<CounterRetry>&) {}
};
