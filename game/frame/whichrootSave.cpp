#include "game/frame/whichrootSave.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void whichrootSave::start() {
  auto& prefs = world().prefs();
  if (!MODE) {
    savekeys::setRootLevel(prefs, level, number);
    return;
  }
  number = savekeys::rootLevel(prefs, level);
  // A stored route this scene has no picture for shows nothing.
  if (number < 0 || number >= static_cast<int>(map.size()) || !map[number]) return;
  world().spawn(map[number], mapxyz, transform().rotation());
}

ZOP_COMPONENT(whichrootSave)
