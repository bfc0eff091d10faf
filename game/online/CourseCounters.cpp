/*
 * Looks up a course, adds the steps to its record and saves it, repeating a failed save straight
 * away. One shared Change carries the state through the callbacks, which keep it alive until the
 * last is released. The store is a plain pointer and must outlive the work.
 */
#include "game/online/CourseCounters.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/online/OnlineQueries.h"

namespace zop::online {

namespace {
struct Change {
  ObjectStore* store;
  std::string courseId;
  StoreRecord record;
  std::function<void(bool)> done;
  // Weak, so a pending change does not keep the guard's state alive.
  std::weak_ptr<const CallbackGuard::State> owner;
  // Separates "no guard given", where done still runs, from "guard gone", where it is dropped.
  bool guarded = false;
  int attempts = 0;

  void finish(bool ok) const {
    if (done && (!guarded || CallbackGuard::wants(owner))) done(ok);
  }
};

void attempt(std::shared_ptr<Change> c) {
  ++c->attempts;
  c->store->save(c->record, [c](const SaveResult& r) {
    if (r.ok()) {
      c->finish(true);
      return;
    }
    // attempts already counts the save that just failed, so with a limit of 4 the fourth failure
    // ends the work.
    if (c->attempts < kCounterAttempts) {
      attempt(c);
      return;
    }
    logParts("Online: the counters of course ", c->courseId, " could not be saved after ", c->attempts, " tries: ",
             storeErrorKindName(r.error->kind));
    c->finish(false);
  });
}
}  // namespace

void stepCourseCounters(ObjectStore& store, const std::string& courseId, std::map<std::string, int> steps,
                        std::function<void(bool)> done, const CallbackGuard* guard) {
  auto c = std::make_shared<Change>();
  c->store = &store;
  c->courseId = courseId;
  c->done = std::move(done);
  if (guard) {
    c->owner = guard->handle();
    c->guarded = true;
  }
  // The guard is not handed to the query, since that could drop the save too; finish() checks it
  // instead.
  store.query(courseById(courseId), [c, steps = std::move(steps)](const QueryResult& r) {
    if (!r.ok() || r.records.empty()) {
      c->finish(false);
      return;
    }
    c->record = r.records.front();
    // Added here and not in attempt(), because retries reuse this record and would add the steps
    // again.
    for (const auto& [field, amount] : steps) c->record.increment(field, amount);
    attempt(c);
  });
}

}  // namespace zop::online
