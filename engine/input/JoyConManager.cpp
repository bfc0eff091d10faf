/*
 * Hands activation and lookup on to the JoyCons held by the world's Input; the component keeps no
 * state itself.
 */
#include "engine/input/JoyConManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace zop {

void JoyConManager::activated() { joyCons().startSearching(); }
JoyCons& JoyConManager::joyCons() const { return world().input().joyCons(); }

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::JoyConManager, "JoyConManager")
