#include "game/stage/ItemScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/run/LifeScript.h"
#include "game/stage/StageTags.h"

using namespace zop;

void ItemScript::triggerBegin(const Contact& c) {
  if (!stage::isHero(c.otherTag)) return;
  if (LifeScript* life = lifeScript.get()) life->LifeUp(healPoint);
  if (Entity* score = Score.get()) world().sendMessage(*score, "ScoreUpNotUI", Arg{scorePoint});
  if (coin) {
    if (Entity* counter = Coin.get()) world().sendMessage(*counter, "CoinUp", Arg{1});
  } else if (ScoreUpUI) {
    world().spawn(ScoreUpUI, transform().position(), transform().rotation());
  }
  // Destroyed now, so a second collider of the hero in the same step finds nothing to take.
  world().destroy(entity());
}

ZOP_COMPONENT(ItemScript)
