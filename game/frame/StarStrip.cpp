/*
 * Recomputes the fill every frame, so the strip follows a bar resized later: 150 units on a
 * 500-unit strip give 0.3, three stars of ten.
 */
#include "game/frame/StarStrip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

using namespace zop;

void StarStrip::update() {
  UiRect* grows = bar.get();
  if (!grows && entity().parent()) grows = entity().parent()->get<UiRect>();
  auto* own = get<UiRect>();
  auto* image = get<Image>();
  // The width test also prevents a division by zero below.
  if (!grows || !own || !image || own->size.x <= 0) return;
  image->SetFillAmount(grows->size.x / own->size.x);
}

ZOP_COMPONENT(StarStrip)
