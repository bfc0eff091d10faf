/*
 * Reads the retry scene at start; the player's choice then either resets score and coins and loads
 * it, or drops the continue point and loads the title.
 */
#include "game/frame/GameoverContinueScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void GameoverContinueScript::start() { Level = savekeys::continueLevel(world().prefs()); }

void GameoverContinueScript::StringArgFunction(int a) {
  auto& prefs = world().prefs();
  if (a != 0) {
    savekeys::setScore(prefs, 0);
    savekeys::setCoin(prefs, 30);
    world().scenes().load(Level);
  } else {
    // Score and coins stay as they are here; only the continue point is overwritten.
    savekeys::setScene(prefs, savekeys::kNoContinueScene);
    world().scenes().load("Title");
  }
}

ZOP_COMPONENT(GameoverContinueScript)
