#pragma once
// Runs the routines and the scheduled calls by name of one World.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"

namespace zop {

struct CallInfo;
class Time;

struct RoutineTask {
  Routine root;
  Component* owner = nullptr;
  EntityRef ownerEntity;
  const Entity* ownerEntityRaw = nullptr;  // identity only; never dereferenced
  WaitKind wait = WaitKind::Running;
  double due = 0;
  uint64_t frameSet = 0;  ///< the frame in which the wait began
  bool endPhaseSet = false;
  std::coroutine_handle<> resumeAt;
  bool cancelled = false;
  bool inResume = false;
  class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  /// Starts a routine owned by `owner`: it runs at once up to its first wait.
  void start(Component& owner, Routine routine);
  /// Ends every routine of `owner` (all components of the entity when owner is null and entity set).
  void stopFor(const Component* owner);
  void stopForEntity(const Entity* entity);
  /// Frees the routines of an entity that is about to be freed (none of them may be running).
  void dropForEntity(const Entity* entity);
  void dropFor(const Component* owner);
  size_t runningCount() const;
  /// Ends everything at once (the world is going away).
  void clear() { tasks_.clear(); scheduled_.clear(); }

  /// Schedules `call` on `owner` after `delay` seconds, again every `interval` seconds when > 0.
  void schedule(Component& owner, const CallInfo& call, Arg arg, double delay, double interval = 0);
  void cancelScheduled(const Component* owner, const std::string& method);  // empty: all
  bool isScheduled(const Component* owner, const std::string& method) const;

  /// Resumes routines whose wait is over and runs scheduled calls that are due.
  void runDue();
  /// Resumes routines waiting for the end of the frame.
  void runEndOfFrame();

  double now() const;
  uint64_t frame() const;
  bool inEndPhase() const { return inEndPhase_; }

 private:
  struct Scheduled {
    Component* owner;
    EntityRef ownerEntity;
    const Entity* ownerEntityRaw;
    const CallInfo* call;
    Arg arg;
    double due;
    double interval;
    uint64_t order;
    bool cancelled = false;
  };
  void resume(RoutineTask& t);
  void sweep();
  bool ownerGone(const RoutineTask& t) const;

  const Time& time_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<Scheduled> scheduled_;
  uint64_t nextOrder_ = 0;
  int running_ = 0;
  bool inEndPhase_ = false;
};

}  // namespace zop
