/*
 * Shares one static scene name between instances: a marked scene stores its own name at start, and
 * StringArgFunction loads the name stored last.
 */
#include "game/frame/BackToTitle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

void BackToTitle::start() {
  if (here) title = world().scenes().activeScene();
}

void BackToTitle::StringArgFunction() { world().scenes().load(title); }

ZOP_COMPONENT(BackToTitle)
ZOP_STATIC(BackToTitle, title)
