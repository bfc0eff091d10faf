/*
 * Switches its entity off on activation when the asset store lacks the scene, and checks again
 * before loading it.
 */
#include "game/endless/SceneLink.h"

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace zop;

void SceneLink::activated() {
  if (!world().assets().hasScene(Scene)) entity().setActive(false);
}

void SceneLink::Open() {
  if (world().assets().hasScene(Scene)) world().scenes().load(Scene);
}

ZOP_COMPONENT(SceneLink)
