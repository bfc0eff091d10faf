/*
 * Adds a sine offset to the starting position each frame, timed at the animator's speed when there
 * is one.
 */
#include "game/enemies/HoverPath.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

using namespace zop;

void HoverPath::start() {
  anim_ = get<Animator>();
  origin_ = transform().position();
}

void HoverPath::update() {
  if (period <= 0) return;
  clock_ += world().time().deltaTime() * (anim_ ? anim_->speed : 1);
  float phase = clock_ / period * 2 * 3.14159265f;
  // The doubled phase gives two swings in height for one across: with period 6, 1.5 s in is full
  // amplitude sideways and none up.
  transform().setPosition(origin_ + Vec3{amplitude.x * std::sin(phase), amplitude.y * std::sin(2 * phase), 0});
}

ZOP_COMPONENT(HoverPath)
