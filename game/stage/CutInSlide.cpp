/*
 * Works out the banner's place afresh on each update as the camera's position plus an offset that
 * depends only on its age. start() places it at age 0 and books its destruction for the end of the
 * three phases; update() ages it and places it again.
 */
#include "game/stage/CutInSlide.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

namespace {
// Fast at first, settling softly: the banner lands rather than stops.
float easeOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }
float easeIn(float u) { return u * u * u; }
// A phase of zero length counts as finished, which also avoids dividing by zero.
float share(float t, float length) { return length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f; }
Vec2 lerp(Vec2 a, Vec2 b, float u) { return a + (b - a) * u; }
}  // namespace

Vec2 CutInSlide::offsetAt(float t) const {
  // With the defaults, t = 0.175 is half of slideIn: easeOut(0.5) = 0.875, so x is 24 - 24 * 0.875
  // = 3.
  if (t < slideIn) return lerp(from, rest, easeOut(share(t, slideIn)));
  if (t < slideIn + hold) return rest;
  return lerp(rest, to, easeIn(share(t - slideIn - hold, slideOut)));
}

void CutInSlide::start() {
  place();
  world().destroy(entity(), slideIn + hold + slideOut);
}

void CutInSlide::update() {
  age_ += world().time().deltaTime();
  place();
}

void CutInSlide::place() {
  Entity* cam = world().findWithTag("MainCamera");
  if (!cam) return;  // no stage camera: it stays where it was spawned
  Vec3 c = cam->transform().position();
  Vec2 o = offsetAt(age_);
  transform().setPosition({c.x + o.x, c.y + o.y, 0});
}

ZOP_COMPONENT(CutInSlide)
