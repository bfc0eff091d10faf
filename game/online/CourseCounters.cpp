/*
 * Carries counter changes to the store through a chain of callbacks. stepCourseCounters() makes a
 * shared CounterStep, and run() claims the installation, looks up the course, adds the increments
 * to its record and sends it. saved() turns the answer into a final outcome, one new claim, or a
 * call to later(), which parks the step in the CounterRetry component. Its update() hands due
 * steps back to run(), which skips claim and lookup once the step holds a record.
 */
#include "game/online/CourseCounters.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "game/online/PlayerClaim.h"

namespace zop::online {

namespace {
constexpr std::string_view kRetryEntity = "OnlineCounterRetry";
}

// One requested change, kept alive by the shared pointers in the callbacks and the waiting list.
// tries counts failed first claims and lookups as well as sends, so one limit covers all three.
struct CounterStep {
  World* world = nullptr;
  std::string courseId;
  std::map<std::string, int> steps;
  std::optional<StoreRecord> record;  // found, steps added, request id set: what every retry sends
  std::function<void(const CounterOutcome&)> done;
  // Weak, so a waiting step does not keep its caller's guard state alive; guarded tells an expired
  // owner from a caller that gave no guard.
  std::weak_ptr<const CallbackGuard::State> owner;
  bool guarded = false;
  bool toldWaiting = false;
  bool claimRetried = false;
  int tries = 0;
  double due = 0;  // unscaled game time of the next try

  void tell(const CounterOutcome& outcome) const {
    if (done && (!guarded || CallbackGuard::wants(owner))) done(outcome);
  }
  // Text for the log, such as "play +1 of course ..." or "star -1 of course ...": a negative
  // amount brings its own sign, so only a positive one gets a plus.
  std::string what() const {
    std::string s;
    for (const auto& [field, amount] : steps) s += (s.empty() ? "" : ", ") + field + (amount > 0 ? " +" : " ") + std::to_string(amount);
    return s + " of course " + courseId;
  }
};

namespace {

void run(const std::shared_ptr<CounterStep>& step);

// With make false this returns null instead of creating the entity, so merely counting the waiting
// steps leaves the world unchanged.
CounterRetry* retryHolder(World& world, bool make) {
  if (Entity* e = world.findAny(kRetryEntity))
    if (auto* r = e->get<CounterRetry>()) return r;
  if (!make) return nullptr;
  Entity& e = world.create(std::string(kRetryEntity));
  e.keepAcrossLoads();
  return &e.add<CounterRetry>();
}

void give(const std::shared_ptr<CounterStep>& step, CounterAnswer answer, std::optional<std::int64_t> stars = {}) {
  step->tell({answer, stars});
}

void drop(const std::shared_ptr<CounterStep>& step, const StoreError& error, const char* why) {
  logParts("Online: the step ", step->what(), " was dropped (", why, "): ", storeErrorKindName(error.kind), " ",
           error.code);
  give(step, CounterAnswer::Failed);
}

// No answer, or a server that is busy or failing: try again later with the same request id.
void later(const std::shared_ptr<CounterStep>& step, const StoreError& error) {
  if (step->tries >= kCounterTries) {
    drop(step, error, "no answer after every try");
    return;
  }
  // tries is at least 1 here. The pauses run 5, 10, 20, 40, 80, 160 and then 300 s (5 * 64 = 320,
  // capped), and the eighth failed try drops the step. The inner min keeps the shift within the
  // range of int.
  const double pause = std::min(kCounterRetryMaxSeconds, kCounterRetrySeconds * double(1 << std::min(step->tries - 1, 16)));
  logParts("Online: the step ", step->what(), " is kept for another try in ", static_cast<int>(pause), " s: ",
           storeErrorKindName(error.kind), " ", error.code);
  step->due = step->world->time().unscaledTime() + pause;
  retryHolder(*step->world, true)->waiting.push_back(step);
  if (!step->toldWaiting) {
    step->toldWaiting = true;
    give(step, CounterAnswer::Waiting);
  }
}

// Errors that may pass with time; callers drop the step on the others.
bool worthAnotherTry(const StoreError& e) {
  return e.kind == StoreErrorKind::Network || e.kind == StoreErrorKind::Server || e.kind == StoreErrorKind::BadAnswer ||
         e.kind == StoreErrorKind::Storage;
}

void saved(const std::shared_ptr<CounterStep>& step, const SaveResult& r) {
  if (r.ok()) {
    const auto star = r.counters.find(std::string(kStars));
    std::optional<std::int64_t> stars;
    if (star != r.counters.end())
      if (const auto* n = std::get_if<std::int64_t>(&star->second)) stars = *n;
    give(step, CounterAnswer::Counted, stars);
    return;
  }
  const StoreError& e = *r.error;
  if (e.kind == StoreErrorKind::Refused) {
    switch (e.code) {
      case storeCode::kDuplicateRequest:
        // Only a try of this very step carries its id: an earlier one got through.
        give(step, CounterAnswer::Counted);
        return;
      case kAlreadyStarred: give(step, CounterAnswer::Starred); return;
      case kNotStarred: give(step, CounterAnswer::NotStarred); return;
      case kNoClaim:
        if (!step->claimRetried) {
          // The server does not know this installation: claim, then send once more. The
          // refused try used up its request id there, so the next one gets a new id.
          step->claimRetried = true;
          step->record->setRequestId(StoreRecord::newRequestId());
          claimAgain(*step->world, [step](const ClaimOutcome& claimed) {
            if (!claimed.ok()) {
              if (worthAnotherTry(*claimed.error)) later(step, *claimed.error);
              else drop(step, *claimed.error, "no claim");
              return;
            }
            run(step);
          });
          return;
        }
        // A second missing claim in the same step ends in drop(), so claiming and sending cannot
        // alternate without end.
        break;
      default: break;
    }
    drop(step, e, "refused");
    return;
  }
  if (worthAnotherTry(e)) later(step, e);
  else drop(step, e, "refused");
}

void send(const std::shared_ptr<CounterStep>& step) {
  ObjectStore* store = step->world->services().store;
  if (!store) return;
  ++step->tries;
  store->save(*step->record, [step](const SaveResult& r) { saved(step, r); });
}

void run(const std::shared_ptr<CounterStep>& step) {
  ObjectStore* store = step->world->services().store;
  if (!store) {
    give(step, CounterAnswer::Failed);
    return;
  }
  // A step that holds its record is only sent again. A new lookup would give it a new request id,
  // and the store could then count a step whose answer was lost a second time.
  if (step->record) {
    send(step);
    return;
  }
  withClaim(*step->world, [step, store](const ClaimOutcome& claimed) {
    if (!claimed.ok()) {
      // Nothing was sent, so the try is counted here; otherwise a failing claim would never reach
      // the limit in later().
      ++step->tries;
      if (worthAnotherTry(*claimed.error)) later(step, *claimed.error);
      else drop(step, *claimed.error, "no claim");
      return;
    }
    store->query(courseById(step->courseId), [step](const QueryResult& r) {
      if (!r.ok()) {
        ++step->tries;
        if (worthAnotherTry(*r.error)) later(step, *r.error);
        else drop(step, *r.error, "lookup refused");
        return;
      }
      if (r.records.empty()) {
        give(step, CounterAnswer::Failed);  // no such course: nothing to count
        return;
      }
      step->record = r.records.front();
      for (const auto& [field, amount] : step->steps) step->record->increment(field, amount);
      step->record->setRequestId(StoreRecord::newRequestId());
      send(step);
    });
  });
}

}  // namespace

void stepCourseCounters(World& world, const std::string& courseId, std::map<std::string, int> steps,
                        std::function<void(const CounterOutcome&)> done, const CallbackGuard* guard) {
  auto step = std::make_shared<CounterStep>();
  step->world = &world;
  step->courseId = courseId;
  step->steps = std::move(steps);
  step->done = std::move(done);
  if (guard) {
    step->owner = guard->handle();
    step->guarded = true;
  }
  // done can be called before this returns, for example with Failed when there is no store.
  run(step);
}

int waitingCounterSteps(World& world) {
  const CounterRetry* r = retryHolder(world, false);
  return r ? static_cast<int>(r->waiting.size()) : 0;
}

}  // namespace zop::online

CounterRetry::~CounterRetry() {
  for (const auto& step : waiting) zop::logParts("Online: the step ", step->what(), " was still waiting when the game ended");
}

void CounterRetry::update() {
  const double now = world().time().unscaledTime();
  std::vector<std::shared_ptr<zop::online::CounterStep>> due;
  // Steps not yet due move to the front in their old order, due ones to the back. The due ones
  // leave waiting before run() is called, because a step that fails again is appended to waiting
  // and could invalidate a loop over it.
  auto keep = std::stable_partition(waiting.begin(), waiting.end(), [now](const auto& s) { return s->due > now; });
  due.assign(keep, waiting.end());
  waiting.erase(keep, waiting.end());
  for (const auto& step : due) zop::online::run(step);
}

ZOP_COMPONENT(CounterRetry)
