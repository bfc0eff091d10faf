/*
 * Throws the wreck off against the boss's facing, then starts a timed series of animator triggers
 * and spawns once the ground test shared with L4Boss succeeds. The timed steps are scheduled again
 * on each grounded frame, so a and b make BR4 and BR5 do their spawning on the first call only.
 */
#include "game/enemies/L4BossBreakScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/L4Boss.h"

using namespace zop;

void L4BossBreakScript::start() {
  anim = get<Animator>();
  Entity* boss = world().findWithTag("Enemy");
  if (boss) enemy = EntityRef(boss);
  // Without the boss (already gone) the wreck keeps the facing the boss gave it when spawning it.
  float facing = boss ? boss->transform().localScale().x : transform().localScale().x;
  Vec2 s = transform().localScale();
  // A boss facing 1 gives a wreck scaled to -1 and, at speed 7, moving at (-7, 15): it is turned
  // the way it flies.
  transform().setLocalScale({-facing, s.y});
  if (auto* rb = get<Rigidbody>()) rb->setVelocity({static_cast<float>(speed) * -facing, kLaunchUp});
}

void L4BossBreakScript::update() {
  isGrounded = L4Boss::grounded(*this, groundLayer);
  if (!isGrounded) return;
  trigger("BR2");
  schedule("BR3", kBR3);
  schedule("BR4", kBR4);
  schedule("BR5", kBR5);
}

void L4BossBreakScript::BR3() { trigger("BR3"); }

void L4BossBreakScript::BR4() {
  if (a) return;
  a = true;
  spawnHere(explosion);
  spawnHere(trueboss);
  trigger("BR4");
}

void L4BossBreakScript::BR5() {
  if (b) return;
  b = true;
  spawnHere(OrangeDragon);
  spawnHere(StageClearUI);
  world().destroy(entity());
}

void L4BossBreakScript::TrueBoss() {
  if (anim) anim->SetBool("TBoss", true);
}

void L4BossBreakScript::spawnHere(const TemplateRef& t) {
  if (t) world().spawn(t, transform().position(), transform().rotation());
}

void L4BossBreakScript::trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

ZOP_COMPONENT(L4BossBreakScript)
