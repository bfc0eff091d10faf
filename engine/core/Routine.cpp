/*
 * Hands control between nested routines and the task that drives them. An awaited routine takes
 * over its parent's task, and on finishing resumes the parent; the outermost one marks the task
 * Done. Waits store their condition and the handle to resume, so the scheduler goes straight to
 * the innermost routine.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace zop {

// The exception ends here and the routine goes on to its final suspend, so a routine awaiting it
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    logParts("routine failed: ", e.what());
  } catch (...) {
    log("routine failed");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().task = parent.promise().task;
  handle_.promise().continuation = parent;
  // Returning the handle starts the child, which has been suspended since its creation.
  return handle_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.task) p.task->wait = WaitKind::Done;
  return std::noop_coroutine();
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = h.promise().task;
  t->wait = WaitKind::Seconds;
  // A wait of 2 set at time 10 is due at 12. The frame is noted too, so even a wait of 0 lasts
  // until a later frame.
  t->due = t->scheduler->now() + seconds;
  t->frameSet = t->scheduler->frame();
  t->resumeAt = h;
}

void WaitNextFrame::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = h.promise().task;
  t->wait = WaitKind::NextFrame;
  t->frameSet = t->scheduler->frame();
  t->resumeAt = h;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* t = h.promise().task;
  t->wait = WaitKind::EndOfFrame;
  t->frameSet = t->scheduler->frame();
  t->endPhaseSet = t->scheduler->inEndPhase();
  t->resumeAt = h;
}

}  // namespace zop
