/*
 * Runs component routines and delayed calls against game time. A started routine runs at once to
 * its first wait, after which runDue resumes it for time and next-frame waits and runEndOfFrame
 * for end-of-frame waits. Stopping or cancelling just sets a flag that the loops skip, and the
 * entries are removed at the end of a pass. Both passes rely on the frame number recorded by a
 * wait to avoid resuming it too early.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"

namespace zop {

namespace {
// Waits are in game seconds summed from frame times; allow for rounding so a 2 s wait at 60 Hz
// ends on frame 120, not 121.
constexpr double kEps = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() = default;

double RoutineScheduler::now() const { return time_.time(); }
uint64_t RoutineScheduler::frame() const { return time_.frameCount(); }

bool RoutineScheduler::ownerGone(const RoutineTask& t) const {
  Entity* e = t.ownerEntity.get();
  // The entity is tested first because owner is a raw pointer that may no longer be valid once the
  // entity is destroyed. An inactive entity counts as gone, so sweep ends its routines and they do
  // not pick up again on reactivation.
  return !e || !e->active() || !t.owner->alive();
}

void RoutineScheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  auto task = std::make_unique<RoutineTask>();
  task->owner = &owner;
  task->ownerEntity = EntityRef(&owner.entity());
  task->ownerEntityRaw = &owner.entity();
  task->scheduler = this;
  task->root = std::move(routine);
  // Waits find their task through the promise, so this must be set before the first resume. The
  // task lives behind a unique_ptr, which keeps its address fixed while tasks_ grows.
  task->root.handle_.promise().task = task.get();
  task->resumeAt = task->root.handle_;
  RoutineTask* t = task.get();
  tasks_.push_back(std::move(task));
  resume(*t);
  // Sweeping on every start made thousands of starts in one frame quadratic; what else has
  // finished goes at the end of the frame.
  if (running_ == 0 && t->wait == WaitKind::Done) sweep();
}

void RoutineScheduler::resume(RoutineTask& t) {
  // Running acts as a marker: a wait overwrites it during the resume, so finding it unchanged
  // afterwards means that nothing is being waited for.
  t.wait = WaitKind::Running;
  ++running_;
  // Sweep and the drop methods pass over a task with this flag, because destroying a coroutine
  // that is executing is undefined.
  t.inResume = true;
  t.resumeAt.resume();
  t.inResume = false;
  --running_;
  // A routine that awaits nothing more has finished.
  if (t.wait == WaitKind::Running) t.wait = WaitKind::Done;
}

// Only marks the tasks, so a routine may stop its own component's routines; it then runs on to its
// next wait and is not resumed.
void RoutineScheduler::stopFor(const Component* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner) t->cancelled = true;
}

void RoutineScheduler::stopForEntity(const Entity* entity) {
  for (auto& t : tasks_)
    if (t->ownerEntityRaw == entity) t->cancelled = true;
}

void RoutineScheduler::dropForEntity(const Entity* entity) {
  std::erase_if(tasks_, [entity](auto& t) { return !t->inResume && t->ownerEntityRaw == entity; });
  std::erase_if(scheduled_, [entity](auto& s) { return s.ownerEntityRaw == entity; });
}

void RoutineScheduler::dropFor(const Component* owner) {
  std::erase_if(tasks_, [owner](auto& t) { return !t->inResume && t->owner == owner; });
  std::erase_if(scheduled_, [owner](auto& s) { return s.owner == owner; });
}

size_t RoutineScheduler::runningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [this](auto& t) {
    return !t->cancelled && t->wait != WaitKind::Done && !ownerGone(*t);
  });
}

void RoutineScheduler::sweep() {
  // Frames are destroyed only here, never while one of them is running.
  std::erase_if(tasks_, [this](auto& t) {
    return !t->inResume && (t->cancelled || t->wait == WaitKind::Done || ownerGone(*t));
  });
}

// A negative delay counts as 0, and an interval above 0 makes the call repeat. The CallInfo is
// kept by address and must outlive the entry.
void RoutineScheduler::schedule(Component& owner, const CallInfo& call, Arg arg, double delay, double interval) {
  scheduled_.push_back({&owner, EntityRef(&owner.entity()), &owner.entity(), &call, std::move(arg), now() + std::max(0.0, delay),
                        interval, nextOrder_++});
}

// An empty method name cancels all of the owner's calls.
void RoutineScheduler::cancelScheduled(const Component* owner, const std::string& method) {
  for (auto& s : scheduled_)
    if (s.owner == owner && (method.empty() || s.call->name == method)) s.cancelled = true;
}

// A one-shot call is marked cancelled before it is invoked, so it reports false from within
// itself, while a repeating one still reports true.
bool RoutineScheduler::isScheduled(const Component* owner, const std::string& method) const {
  for (auto& s : scheduled_)
    if (!s.cancelled && s.owner == owner && s.call->name == method && s.ownerEntity.get()) return true;
  return false;
}

void RoutineScheduler::runDue() {
  const double t = now();
  const uint64_t f = frame();

  // Routines started during the loop are appended past this count; start has already run their
  // first step.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& task = *tasks_[i];
    // A wait set in this frame is left for a later one, which stops a routine from being resumed
    // twice in a frame.
    if (task.cancelled || task.wait == WaitKind::Done || task.frameSet >= f) continue;
    if (ownerGone(task)) continue;
    bool ready = (task.wait == WaitKind::NextFrame) || (task.wait == WaitKind::Seconds && task.due <= t + kEps);
    if (ready) resume(task);
  }

  // Calls due now, earliest first; calls made by these wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < scheduled_.size(); ++i)
    if (!scheduled_[i].cancelled && scheduled_[i].due <= t + kEps) due.push_back(i);
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    auto& x = scheduled_[a];
    auto& y = scheduled_[b];
    // Calls due at the same moment run in the order they were scheduled.
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  for (size_t i : due) {
    // By index: a call may schedule more (appending) or cancel one later in this pass.
    if (scheduled_[i].cancelled) continue;
    // These are copied out because the invoked call may schedule more and make scheduled_
    // reallocate.
    Component* owner = scheduled_[i].owner;
    EntityRef ownerEntity = scheduled_[i].ownerEntity;
    const CallInfo* call = scheduled_[i].call;
    Arg arg = scheduled_[i].arg;
    // The next time is counted from the last due time, not from now, so lateness does not add up:
    // due 1.0 with interval 0.5, run at 1.02, is next due at 1.5. A call that is several intervals
    // behind catches up once per pass.
    if (scheduled_[i].interval > 0) scheduled_[i].due += scheduled_[i].interval;
    else scheduled_[i].cancelled = true;
    if (ownerEntity.get() && owner->alive()) call->invoke(*owner, arg);
  }
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled || !s.ownerEntity.get(); });
  sweep();
}

void RoutineScheduler::runEndOfFrame() {
  const uint64_t f = frame();
  // Waits made from here on record that they began in the end phase.
  inEndPhase_ = true;
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.cancelled || task.wait != WaitKind::EndOfFrame || ownerGone(task)) continue;
    // A routine that asks for the end of the frame while already in that phase waits for the next
    // frame's; one that asked earlier in the frame goes on now.
    if (task.endPhaseSet && task.frameSet == f) continue;
    resume(task);
  }
  inEndPhase_ = false;
  sweep();
}

}  // namespace zop
