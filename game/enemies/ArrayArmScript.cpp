/*
 * Carries one thrown limb from spawn to removal, either on its growing stride or, once shot, at a
 * fixed retreat speed. Contacts only raise the shared counts and set a delayed removal; the body
 * reads the counts in its own update.
 */
#include "game/enemies/ArrayArmScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/enemies/ArraiHontaiScript.h"

using namespace zop;

bool ArrayArmScript::bodyBroken() const { return ArraiHontaiScript::BOSSbreak || ArraiHontaiScript::SEMIBOSSbreak; }

// Hands go up, arms go right; a negative amount goes the other way.
void ArrayArmScript::move(float d) {
  Vec3 p = transform().position();
  if (Hand) p.y += d;
  else p.x += d;
  p.z = 0;
  transform().setPosition(p);
}

void ArrayArmScript::update() {
  if (BYE) {
    move(Hand ? x + 1 : x);
    if (bodyBroken()) world().destroy(entity());
    return;
  }
  move(y / 200);
  // Grows about 8.7% a frame for a hand and 5.3% for an arm. From 5, a hand passes 500 on frame 56
  // and an arm passes 1000 on frame 104.
  y = y * 100 / (Hand ? 92.0f : 95.0f);
  float limit = Hand ? kHandLimit : kArmLimit;
  if (y < -limit || y > limit) {
    y = 0;
    world().destroy(entity());
    return;
  }
  // Polled every frame because the break flags drop again soon.
  if (bodyBroken()) world().destroy(entity());
}

void ArrayArmScript::triggerBegin(const Contact& c) {
  if (c.otherTag != "Bullet") return;
  BYE = true;
  if (explosion) world().spawn(explosion, transform().position(), transform().rotation());
  ++Damage;
  if (auto* a = get<Animator>()) a->SetTrigger("Shot");
  world().destroy(entity(), kShotLifetime);
}

void ArrayArmScript::contactBegin(const Contact& c) {
  if (c.otherTag != "Player") return;
  ++Attack;
  world().destroy(entity(), kTouchLifetime);
}

ZOP_COMPONENT(ArrayArmScript)
ZOP_STATIC(ArrayArmScript, Damage)
ZOP_STATIC(ArrayArmScript, Attack)
