#pragma once
// Steps the counters of an online course: finds its record by course ID and saves atomic
// increments. A save that fails is tried again a few times and then logged. The work needs no
// screen: a play counted on a screen that closes at once still reaches the store; only the
// answer (`done`) is dropped when its guard is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/CallbackGuard.h"
#include "engine/platform/ObjectStore.h"

namespace zop::online {

/// Saves tried for one change before it is given up and logged.
inline constexpr int kCounterAttempts = 4;

/// Adds `steps` ({"play": 1}, {"star": -1}) to the course's record. `done(true)` once saved;
/// `done(false)` when the course cannot be found or every attempt failed.
void stepCourseCounters(ObjectStore& store, const std::string& courseId, std::map<std::string, int> steps,
                        std::function<void(bool)> done = {}, const CallbackGuard* guard = nullptr);

}  // namespace zop::online
