/*
 * Takes its horizontal scale, and so its facing, from the entity tagged "train" if there is one,
 * then raises BOSSbreak and schedules aaaaa to lower it.
 */
#include "game/enemies/OrangeDragonCall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace zop;

void OrangeDragonCall::start() {
  if (Entity* train = world().findWithTag("train")) {
    enemy = EntityRef(train);
    Vec2 s = transform().localScale();
    transform().setLocalScale({train->transform().localScale().x, s.y});
  }
  BOSSbreak = true;
  schedule("aaaaa", kBreakTime);
}

void OrangeDragonCall::aaaaa() { BOSSbreak = false; }

ZOP_COMPONENT(OrangeDragonCall)
ZOP_STATIC(OrangeDragonCall, BOSSbreak)
