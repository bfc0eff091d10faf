#include "game/enemies/EnemyBulletScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

using namespace zop;

void EnemyBulletScript::start() {
  world().destroy(entity(), kLifetime);
  boss3 = EntityRef(world().findWithTag("BOSS3"));
  // With the boss already gone the shot keeps the facing it was spawned with.
  float facing = boss3 ? boss3->transform().localScale().x : transform().localScale().x;
  if (auto* rb = get<Rigidbody>()) rb->setVelocity({static_cast<float>(speed) * -facing, 0});
  transform().setLocalScale({facing, transform().localScale().y});
}

ZOP_COMPONENT(EnemyBulletScript)
