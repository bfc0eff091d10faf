/*
 * Loads the scene named by the caller, either at once or, with a mask, by storing the name for the
 * scheduled Maskcall and spawning the mask meanwhile.
 */
#include "game/frame/CallSceneDebugButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void CallSceneDebugButton::StringArgFunction(std::string scene) {
  if (!mask) {
    world().scenes().load(scene);
    return;
  }
  Scene = std::move(scene);
  schedule("Maskcall", time);
  world().spawn(mask, transform().position(), transform().rotation());
}

void CallSceneDebugButton::Maskcall() { world().scenes().load(Scene); }

ZOP_COMPONENT(CallSceneDebugButton)
