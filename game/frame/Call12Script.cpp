/*
 * Starts one routine that waits and then asks the scene manager for a fixed scene.
 */
#include "game/frame/Call12Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void Call12Script::start() { startRoutine(waitThenGo()); }

zop::Routine Call12Script::waitThenGo() {
  co_await zop::seconds(2);
  world().scenes().load("L12");
}

ZOP_COMPONENT(Call12Script)
