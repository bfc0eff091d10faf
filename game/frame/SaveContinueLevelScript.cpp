/*
 * Records the active scene as the continue level at start, replacing whichever scene was stored
 * before.
 */
#include "game/frame/SaveContinueLevelScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

void SaveContinueLevelScript::start() {
  Continue = world().scenes().activeScene();
  zop::savekeys::setContinueLevel(world().prefs(), Continue);
}

ZOP_COMPONENT(SaveContinueLevelScript)
