/*
 * Each update compares the arm class's shared Damage and Attack counts with the values already
 * handled here, so arms reach the body through those totals alone. A rise in Damage costs a life
 * or breaks the body, and a rise in Attack hurts the hero. The same update keeps one attack
 * scheduled at a time, and the scheduled call spawns the arms and frees the slot for the next.
 */
#include "game/enemies/ArraiHontaiScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/enemies/ArrayArmScript.h"

using namespace zop;

namespace {
// Picked by index and scheduled by name, so each entry must match a call name registered in
// reflect.
constexpr const char* kAttacks[] = {"CallArrayh", "CallArrayhright", "CallArrayHand", "CallArrayHand2"};
}  // namespace

void ArraiHontaiScript::start() {
  ArrayDamage = 0;
  PlayerDamage = 0;
  BOSSbreak = false;
  SEMIBOSSbreak = false;
  // A semi-boss never reports its life, so a bar wired to it would stand full for the whole fight.
  if (BOSS) send(EneUI, "SetUIdata", life);
}

void ArraiHontaiScript::update() {
  Vec3 p = transform().position();
  transform().setPosition(Vec3{p.x, p.y + static_cast<float>(x), 0});
  if (ArrayArmScript::Damage > ArrayDamage) countArmsShot();
  if (ArrayArmScript::Attack > PlayerDamage) countArmsTouched();
  // Set until the throw fires, so a new attack is chosen on the next update after it, about 3 s
  // apart.
  if (!HandCalled) {
    int r = world().random().range(0, 4);
    HandCalled = true;
    schedule(kAttacks[r], kAttackDelay);
    // Comes 3 - 0.6 = 2.4 s from now, ahead of the throw scheduled above.
    schedule("WindUp", kAttackDelay - kWindUp);
  }
}

// Arms shot in the same frame cost one life between them.
void ArraiHontaiScript::countArmsShot() {
  // With life 30, 29 counted hits leave 1 and the next one breaks it. Once broken, x is 1, which
  // keeps breakUp from running and paying twice.
  if (life > 1 || x != 0) {
    --life;
    if (BOSS) send(EneUI, "SendUIdata", life);
    ArrayDamage = ArrayArmScript::Damage;
    trigger("Hit");
    return;
  }
  breakUp();
}

// The count is left behind on purpose: the next frame takes one more life through the broken
// branch, which no one reads any more.
void ArraiHontaiScript::breakUp() {
  if (upscore) {
    spawnAt(UpScore, {0, 0});
    upscore = false;
  }
  if (BOSS) {
    life = 0;
    send(EneUI, "SendUIdata", 0);
    BOSSbreak = true;
  } else {
    SEMIBOSSbreak = true;
  }
  // Must run before the entity goes: 0.1 s against the 0.5 s leave delay.
  schedule("Switchoff", kBreakTime);
  x = 1;
  send(Score, "ScoreUp", scorePoint);
  world().destroy(entity(), kLeaveDelay);
  spawnAt(explosion, {0, 0});
  trigger("Break");
}

void ArraiHontaiScript::countArmsTouched() {
  // The first contact only arms this. Later ones hurt once per frame, however many arms touched,
  // because the whole count is taken over below.
  if (NODEATH)
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
  NODEATH = true;
  PlayerDamage = ArrayArmScript::Attack;
}

void ArraiHontaiScript::CallArrayh() {
  spawnAt(Arrayh, {7, 2});
  HandCalled = false;
}

void ArraiHontaiScript::CallArrayhright() {
  spawnAt(Arrayhright, {-7, 2});
  HandCalled = false;
}

void ArraiHontaiScript::CallArrayHand() {
  spawnAt(Arrayhand, {-5, 2});
  spawnAt(Arrayhand2, {5, 2});
  HandCalled = false;
}

void ArraiHontaiScript::CallArrayHand2() {
  spawnAt(Arrayhand, {-3, 2});
  spawnAt(Arrayhand2, {3, 2});
  HandCalled = false;
}

void ArraiHontaiScript::Switchoff() {
  BOSSbreak = false;
  SEMIBOSSbreak = false;
}

void ArraiHontaiScript::WindUp() { trigger("WindUp"); }

void ArraiHontaiScript::spawnAt(const TemplateRef& t, Vec2 offset) {
  if (t) world().spawn(t, transform().position() + Vec3{offset.x, offset.y, 0}, transform().rotation());
}

void ArraiHontaiScript::send(const EntityRef& to, const char* message, int value) {
  if (Entity* e = to.get()) world().sendMessage(*e, message, Arg{value});
}

void ArraiHontaiScript::trigger(const char* name) {
  if (auto* a = get<Animator>()) a->SetTrigger(name);
}

ZOP_COMPONENT(ArraiHontaiScript)
ZOP_STATIC(ArraiHontaiScript, BOSSbreak)
ZOP_STATIC(ArraiHontaiScript, SEMIBOSSbreak)
