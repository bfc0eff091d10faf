/*
 * Forwards a component's scheduling and routine requests to its world's routine runner, reached
 * through the owning entity, so these methods need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zop {

World& Component::world() const { return entity_->world(); }
Transform& Component::transform() const { return entity_->transform(); }
// `entity_` is tested before it is dereferenced, so a component not yet attached reports false.
bool Component::alive() const { return !removed_ && entity_ && !entity_->destroyed(); }

void Component::schedule(const std::string& method, float delay, Arg arg) {
  // The name is resolved now, so an unknown one is logged here and nothing is queued.
  const CallInfo* call = type_->call(method);
  if (!call) {
    logParts(type_->name, " has no method ", method, " to schedule");
    return;
  }
  world().routines().schedule(*this, *call, std::move(arg), delay);
}

void Component::scheduleRepeating(const std::string& method, float delay, float interval) {
  const CallInfo* call = type_->call(method);
  if (!call) {
    logParts(type_->name, " has no method ", method, " to schedule");
    return;
  }
  world().routines().schedule(*this, *call, {}, delay, interval);
}

void Component::cancelScheduled(const std::string& method) { world().routines().cancelScheduled(this, method); }

bool Component::isScheduled(const std::string& method) const {
  return world().routines().isScheduled(this, method);
}

void Component::startRoutine(Routine routine) {
  // The routine was taken by value, so returning here drops it before its first step.
  if (!alive() || !entity_->active()) return;  // an inactive entity runs no routines
  world().routines().start(*this, std::move(routine));
}

void Component::stopRoutines() { world().routines().stopFor(this); }

}  // namespace zop
