/*
 * Moves the entity up at a steady speed and fades it together with its children, while start()
 * books the removal in advance.
 */
#include "game/run/PopupRise.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

using namespace zop;

namespace {
void fade(Entity& e, float alpha) {
  if (auto* t = e.get<Text>()) t->color.a = alpha;
  if (auto* s = e.get<Sprite>()) s->color.a = alpha;
  for (Transform* child : e.transform().children()) fade(child->entity(), alpha);
}
}  // namespace

void PopupRise::start() { world().destroy(entity(), life); }

void PopupRise::update() {
  float dt = world().time().deltaTime();
  age_ += dt;
  transform().translate({0, speed * dt, 0});
  // With the defaults, age 0.7 gives 1 - 0.2 / 0.4 = 0.5 alpha. A life no longer than fadeAfter
  // skips the fade, which keeps the divisor above zero.
  if (age_ > fadeAfter && life > fadeAfter)
    fade(entity(), std::clamp(1 - (age_ - fadeAfter) / (life - fadeAfter), 0.0f, 1.0f));
}

ZOP_COMPONENT(PopupRise)
