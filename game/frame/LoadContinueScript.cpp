/*
 * Turns button codes into saves and scene loads, and also acts on a result code left in the save.
 * StringArgFunction reads the player name afresh on each call, but uses the retry scene that start
 * read. Apart from the buttons, update polls the ads value and leads on by itself when it is 1, 2
 * or 3.
 */
#include "game/frame/LoadContinueScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/BuildSettings.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SaveLevelScript.h"

using namespace zop;

void LoadContinueScript::start() {
  Name = savekeys::playerName(world().prefs());
  Level = savekeys::continueLevel(world().prefs());
}

bool LoadContinueScript::debugPlayer() const {
  return Name == BuildSettings::get(world().assets()).debugPlayerName && !OS::Bet;
}

void LoadContinueScript::StringArgFunction(int a) {
  auto& prefs = world().prefs();
  Name = savekeys::playerName(prefs);
  // While seeingAds is set, every code but 6 is ignored.
  if (seeingAds && a != 6) return;
  auto& scenes = world().scenes();
  switch (a) {
    case 0:
      savekeys::setScene(prefs, savekeys::kNoContinueScene);
      savekeys::setCoin(prefs, 0);
      savekeys::setScore(prefs, 0);
      scenes.load(debugPlayer() ? "DebugTitle" : "Title");
      break;
    case 1:
      scenes.load(SaveLevelScript::Continue);
      break;
    case 2:
      // A normal player keeps the continue point on the way to the title; the debug player loses
      // it, but keeps coins and score.
      if (debugPlayer()) {
        savekeys::setScene(prefs, savekeys::kNoContinueScene);
        scenes.load("DebugTitle");
      } else {
        scenes.load("Title");
      }
      break;
    case 4:
      // Continuing from the retry scene costs the continue point and the score and gives 30 coins,
      // whereas 1 leaves all three alone.
      savekeys::setScene(prefs, savekeys::kNoContinueScene);
      savekeys::setScore(prefs, 0);
      savekeys::setCoin(prefs, 30);
      scenes.load(Level);
      break;
    case 6:
      scenes.load(OS::And2 ? "ContinueAds" : "Continue");
      break;
    default:
      break;
  }
}

void LoadContinueScript::update() {
  auto& prefs = world().prefs();
  シーン遷移 = savekeys::ads(prefs);
  if (シーン遷移 == 1) {
    // Cleared before the load, or a further update would find the same value and load again.
    savekeys::setAds(prefs, 0);
    world().scenes().load(SaveLevelScript::Continue);
  } else if (シーン遷移 == 2 || シーン遷移 == 3) {
    savekeys::setAds(prefs, 0);
    world().scenes().load("Title");
  }
}

ZOP_COMPONENT(LoadContinueScript)
