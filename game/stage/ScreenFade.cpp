/*
 * Recentres the overlay on the camera at each update and raises the sprite's alpha linearly with
 * age, holding it once the duration has passed.
 */
#include "game/stage/ScreenFade.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

using namespace zop;

void ScreenFade::start() {
  sprite_ = get<Sprite>();
  show();
}

void ScreenFade::update() {
  age_ += world().time().deltaTime();
  show();
}

void ScreenFade::show() {
  if (Entity* cam = world().findWithTag("MainCamera")) {
    Vec3 c = cam->transform().position();
    transform().setPosition({c.x, c.y, 0});
  }
  if (!sprite_) return;
  // A duration of zero or less gives the full colour at once.
  float u = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
  sprite_->color = {color.r, color.g, color.b, color.a * u};
}

ZOP_COMPONENT(ScreenFade)
