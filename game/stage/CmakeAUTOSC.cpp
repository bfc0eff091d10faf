/*
 * Finds the hero's Player component at start and passes it the auto-scroll setting once per stay
 * in the main camera's view.
 */
#include "game/stage/CmakeAUTOSC.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/stage/StageTags.h"

using namespace zop;

void CmakeAUTOSC::start() {
  // The member Player hides the class of the same name here, so the class is written ::Player.
  Entity* hero = world().findWithTag("Player");
  ::Player* sc = hero ? hero->get<::Player>() : nullptr;
  if (!sc) {
    world().destroy(entity());  // nothing to speed up
    return;
  }
  Player = hero->ref();
  playerSc = CompRef<::Player>(sc);
}

void CmakeAUTOSC::beforeDraw(Entity& camera) {
  // Without the flag, addvel would be added again on every draw; leftView() clears it for the next
  // stay.
  if (a || !stage::isMainCamera(camera.tag())) return;
  if (::Player* hero = playerSc.get()) hero->AUTOadd(auto_, addvel);
  a = true;
}

void CmakeAUTOSC::leftView() { a = false; }

ZOP_COMPONENT(CmakeAUTOSC)
