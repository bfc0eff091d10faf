#pragma once
// Small value types of the physics world: body kinds, force modes and what a cast finds.
#include "engine/core/Math.h"

namespace zop {

class Entity;
class Collider;

/// How a body moves: by forces and gravity, by its own velocity only, or not at all.
enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Force: spread over the next step (velocity changes by force x step / mass).
/// Impulse: at once (velocity changes by force / mass).
enum class ForceMode { Force = 0, Impulse = 1 };

/// The first collider a cast met.
struct CastHit {
  Entity* entity = nullptr;      ///< the entity met; nullptr when nothing was hit
  Collider* collider = nullptr;  ///< its collider (nullptr for the ground of a tile layer)
  Vec2 point;                    ///< where the cast met it (the start when it began inside)
  Vec2 normal;                   ///< the surface normal there (against the cast when it began inside)
  float distance = 0;            ///< from the start of the cast
  float fraction = 0;            ///< distance / cast length
  explicit operator bool() const { return entity != nullptr; }
};

}  // namespace zop
