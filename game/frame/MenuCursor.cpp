/*
 * Follows the interface's focus each frame, placing a swaying pointer to the left of the focused
 * control.
 */
#include "game/frame/MenuCursor.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

using namespace zop;

void MenuCursor::update() {
  Interface* ui = world().services().ui;
  Selectable* focused = ui ? ui->focused() : nullptr;
  auto* image = get<Image>();
  auto* rect = get<UiRect>();
  // Only the image is switched off, not the entity, so update can show it again.
  if (image) image->enabled = focused != nullptr;
  if (!focused || !rect) return;
  // The control's rectangle is in canvas units; the pointer is placed in its parent's.
  const CanvasRect target = ui->rectOf(focused->entity());
  const CanvasRect parent = entity().parent() ? ui->rectOf(*entity().parent()) : CanvasRect{};
  // The sine is mapped to 0..1, so the sway runs from 0 to swing and is added to gap. Unscaled
  // time keeps it moving while the game's time is slowed or stopped.
  const float sway = swing * (0.5f + 0.5f * std::sin(static_cast<float>(world().time().unscaledTime()) * speed));
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {1, 0.5f};
  // With a target at x 100, a gap of 10, no sway and a parent at 20, the pointer's right edge
  // lands at 70.
  rect->position = {target.x - gap - sway - parent.x, target.y + target.h / 2 - parent.y};
}

ZOP_COMPONENT(MenuCursor)
