#include "game/stage/SimpleMover.h"

#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

ZOP_COMPONENT(SimpleMover)

using namespace zop;

void SimpleMover::start() {
  body_ = get<Rigidbody>();
  Vec3 p = transform().position();
  from_ = {p.x, p.y};
  to_ = from_ + offset;
}

void SimpleMover::physicsStep() {
  if (!body_ || speed <= 0) return;
  Vec2 at = body_->position();
  Vec2 d = to_ - at;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  const float dt = world().time().fixedDeltaTime();
  // Within one step of the end: turn round, so it never overshoots by more than a step.
  if (len <= speed * dt) {
    std::swap(from_, to_);
    d = to_ - at;
    len = std::sqrt(d.x * d.x + d.y * d.y);
  }
  body_->setVelocity(len > 0 ? d * (speed / len) : Vec2{});
}
