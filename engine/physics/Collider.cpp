/*
 * Ties a collider's placement and lifetime to the physics world that knows it; without one, both
 * functions do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace zop {

Collider::~Collider() {
  if (physics_) physics_->forget(*this);
}

void Collider::refresh() {
  if (!physics_) return;
  // Taken out unconditionally, so a collider whose entity is inactive stays out.
  physics_->unplace(*this);
  if (alive() && entity().active()) physics_->queue(*this);
}

}  // namespace zop
