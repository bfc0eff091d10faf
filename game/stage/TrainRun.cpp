/*
 * Drives the body along x on physics steps: it waits, whistles once, runs and brakes, until
 * stopped_ ends all further work.
 */
#include "game/stage/TrainRun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

ZOP_COMPONENT(TrainRun)

using namespace zop;

void TrainRun::start() {
  body_ = get<Rigidbody>();
  startX_ = transform().position().x;
}

void TrainRun::physicsStep() {
  if (!body_ || stopped_) return;
  const float dt = world().time().fixedDeltaTime();
  clock_ += dt;
  if (clock_ < wait) {
    body_->setVelocity({0, 0});
    return;
  }
  if (!whistled_) {
    whistled_ = true;
    if (auto* source = get<AudioSource>()) source->PlayOneShot(whistle);
  }
  const float left = distance - (body_->position().x - startX_);
  // The fastest speed from which it can still brake to a stop in what is left.
  const float braking = std::sqrt(2 * std::max(accel, 0.01f) * std::max(left, 0.0f));
  // The lowest of three limits wins. With accel 2 and speed 5, braking takes over when less than
  // 25 / (2 * 2) = 6.25 units are left.
  velocity_ = std::min({speed, velocity_ + accel * dt, braking});
  // The braking limit shrinks along with the distance left, so the last 0.02 units count as
  // arrival.
  if (left <= 0.02f || velocity_ <= 0.0f) {
    velocity_ = 0;
    stopped_ = true;
  }
  body_->setVelocity({velocity_, 0});
}
