/*
 * Shows stored identity values as text: the name is read again at every physics step, the ID only
 * at start.
 */
#include "game/frame/PlayerLabels.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SceneText.h"

using namespace zop;

void Namewhite::start() { NAME = savekeys::playerName(world().prefs()); }

void Namewhite::physicsStep() {
  auto& prefs = world().prefs();
  NAME = savekeys::playerName(prefs);
  // A blank name entered on the settings screen becomes the default here.
  if (NAME.empty()) {
    // Reached when an empty string is stored, since an absent key already reads as the default
    // name.
    NAME = "Zop";
    savekeys::setPlayerName(prefs, NAME);
  }
  showText(entity(), "Your name: " + NAME);
}

void IDwhite::start() { ID = savekeys::playerId(world().prefs()); }
void IDwhite::update() { showText(entity(), "Your ID:" + ID); }

ZOP_COMPONENT(Namewhite)
ZOP_COMPONENT(IDwhite)
