/*
 * start finds the hero, and beforeDraw applies the marker's settings just before the stage camera
 * draws it; other cameras do not trigger it.
 */
#include "game/stage/スクロールチェンジScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/stage/StageTags.h"

using namespace zop;

void スクロールチェンジScript::start() {
  if (!player)
    if (Entity* hero = world().findWithTag("Player")) player = CompRef<::Player>(hero->get<::Player>());
}

void スクロールチェンジScript::beforeDraw(Entity& camera) {
  if (!stage::isMainCamera(camera.tag())) return;
  if (::Player* hero = player.get()) {
    if (DEMO) {
      hero->DemoMove(DEMOLRkey, dash, jump, DEMOON);
    } else {
      hero->Scroll(YOKO, TATE);
      hero->Low(YOKOlow, TATElow);
      hero->Auto(YOKOAUTO, TATEAUTO, speed);
    }
  }
  // Reached without a hero too: the marker is then spent with nothing changed.
  world().destroy(entity());
}

ZOP_COMPONENT(スクロールチェンジScript)
