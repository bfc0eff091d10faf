/*
 * Passes pointer events on as calls; `left_`, cleared by each press, limits onExit to one call per
 * hold.
 */
#include "engine/ui/HoldButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"

namespace zop {

void HoldButton::pointerPress(Vec2) {
  left_ = false;
  onDown.invoke(world());
}

void HoldButton::pointerMove(Vec2 p) {
  if (left_ || rect().contains(p)) return;
  left_ = true;
  onExit.invoke(world());
}

void HoldButton::pointerRelease(Vec2) { onUp.invoke(world()); }

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::HoldButton, "HoldButton")
