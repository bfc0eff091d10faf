#include "game/endless/EndlessAds.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/player/Player.h"

using namespace zop;

void EndlessAds::SeeAds() {
  if (!ads) Debug();
}

void EndlessAds::Debug() {
  Player* p = player.get();
  // A panel whose scene did not wire the hero still revives the stage's one hero.
  if (!p)
    if (Entity* hero = world().findWithTag("Player")) p = hero->get<Player>();
  if (p) p->Resurrection();
}

ZOP_COMPONENT(EndlessAds)
