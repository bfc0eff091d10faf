/*
 * Works out opacity from age alone and applies it with the camera's position each frame; start
 * does so too, before any time is added.
 */
#include "game/enemies/Whiteout.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

using namespace zop;

float Whiteout::alphaAt(float age) const {
  if (age < rise) return rise > 0 ? age / rise : 1;
  // From here age counts from the end of the hold: by default 1.07 s becomes 0.6 s, an opacity of
  // 0.5.
  age -= rise + hold;
  if (age <= 0) return 1;
  return fade > 0 ? std::max(0.0f, 1 - age / fade) : 0;
}

void Whiteout::start() {
  sprite_ = get<Sprite>();
  show();
}

void Whiteout::update() {
  age_ += world().time().deltaTime();
  show();
  if (age_ >= rise + hold + fade) world().destroy(entity());
}

void Whiteout::show() {
  if (Entity* cam = world().findWithTag("MainCamera")) {
    Vec3 c = cam->transform().position();
    transform().setPosition({c.x, c.y, 0});
  }
  if (sprite_) sprite_->color.a = alphaAt(age_);
}

ZOP_COMPONENT(Whiteout)
