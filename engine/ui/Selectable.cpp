/*
 * Picks a control's tint from its state and makes its configured call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"

namespace zop {

// Disabled outranks held, which outranks focused.
Color Selectable::tint() const {
  if (!interactable) return disabledColor;
  if (held_) return pressedColor;
  if (focused_) return highlightedColor;
  return normalColor;
}

int Selectable::fire(const Arg* value) {
  UiCall c{target, component, method, arg};
  return c.invoke(world(), value);
}

}  // namespace zop
