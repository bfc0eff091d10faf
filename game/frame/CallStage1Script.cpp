/*
 * Starts a new run by resetting the saved score, coins and misses, and mirrors difficulty and
 * coins in statics. After that, update watches the active scene: on some scenes the entity
 * destroys itself, and on the continue screens it takes the difficulty from the save.
 */
#include "game/frame/CallStage1Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CallStage1Script::StringArgFunction(int a) {
  auto& prefs = world().prefs();
  level = a;
  logParts("LEVEL=", level);
  savekeys::setLevel(prefs, level);
  savekeys::setScore(prefs, 0);
  coin = 30;
  savekeys::setCoin(prefs, 30);
  savekeys::setMiss(prefs, 0);
  world().scenes().load("Level1");
}

void CallStage1Script::update() {
  const std::string& scene = world().scenes().activeScene();
  if (scene == "gameover" || scene == "L1001" || scene == "Stage999" || scene == "RESULT" || scene == "Manual" ||
      scene == "Settings") {
    world().destroy(entity());
  } else if (scene == "Continue" || scene == "ContinueAds") {
    // A resumed run need not have passed through StringArgFunction since the program started, in
    // which case level would still be 0.
    level = savekeys::level(world().prefs());
  }
}

ZOP_COMPONENT(CallStage1Script)
ZOP_STATIC(CallStage1Script, level)
ZOP_STATIC(CallStage1Script, coin)
