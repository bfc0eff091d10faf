/*
 * Reads the life bar's width as a fraction, applies it to the fill at once and lets the trail
 * catch up.
 */
#include "game/run/LifeBarView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

void LifeBarView::update() {
  LifeScript* bar = life.get();
  if (!bar) return;
  float f = std::clamp(bar->width() / LifeScript::kFullWidth, 0.0f, 1.0f);
  if (Image* image = fill.get()) {
    image->fillAmount = f;
    image->color = f < lowHealth ? lowColor : fullColor;
  }
  if (Image* image = trail.get()) {
    // At 0.5 a second, a drop from 1.0 to 0.6 takes 0.8 seconds to drain. Healing lifts the trail
    // at once, since it cannot go below the fill.
    float drained = image->fillAmount - trailSpeed * world().time().deltaTime();
    image->fillAmount = std::max(f, drained);
  }
}

ZOP_COMPONENT(LifeBarView)
