/*
 * Removes a subsystem being destroyed from its world, if joined.
 */
#include "engine/core/Subsystem.h"

#include "engine/core/World.h"

namespace zop {

Subsystem::~Subsystem() {
  if (joined_) joined_->removeSubsystem(*this);
}

}  // namespace zop
