#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

ZOP_COMPONENT_NAMED(zop::Button, "Button")

namespace zop {

void Button::Click() {
  if (!interactable) return;
  EntityRef self = entity().ref();
  fire();
  // A call may destroy the button (a menu closing); the rest of its calls are then dropped.
  for (size_t i = 0; i < onClick.size() && self.get() && alive(); ++i) onClick[i].invoke(world());
}

}  // namespace zop
