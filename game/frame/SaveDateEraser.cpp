/*
 * Resets the listed preferences before it asks for the SaveDelete scene, so that scene finds the
 * reset values.
 */
#include "game/frame/SaveDateEraser.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

void SaveDateEraser::StringArgFunction() {
  zop::savekeys::applySaveDeletion(world().prefs());
  zop::log("Delete");
  world().scenes().load("SaveDelete");
}

ZOP_COMPONENT(SaveDateEraser)
