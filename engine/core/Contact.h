#pragma once
#include <string>

#include "engine/core/Math.h"

namespace zop {

class Entity;

/// One side's view of a contact or trigger overlap.
struct Contact {
  Entity* other = nullptr;   ///< the entity met
  std::string otherTag;      ///< its tag when the contact was reported
  int otherLayer = 0;        ///< its layer when the contact was reported
  Vec2 point;                ///< a world point of the contact (solid contacts)
  Vec2 normal;               ///< from this entity towards the other (solid contacts)
  Vec2 relativeVelocity;
};

/// The primary pointer as a component's collider sees it.
struct PointerEvent {
  Vec2 canvas;  ///< canvas units (1920 x 1080)
  Vec2 world;   ///< world units under the camera that reported it
};

}  // namespace zop
