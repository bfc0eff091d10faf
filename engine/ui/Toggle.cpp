/*
 * Stores the new state before making the call; an unchanged state makes none.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Toggle, "Toggle")

namespace zop {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  Arg a = on;
  fire(&a);
}

}  // namespace zop
