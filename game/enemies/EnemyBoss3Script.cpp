/*
 * Walks from its first physics step, seen or not, and answers each bullet it survives with one of
 * its own. The last hit pays, raises the break flag for its kind and leaves the body standing
 * until Switchoff lowers the flags and removes it. Only the full boss reports its life to the bar.
 */
#include "game/enemies/EnemyBoss3Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"

using namespace zop;

void EnemyBoss3Script::start() {
  rb = get<Rigidbody>();
  BOSSbreak = false;
  SEMIBOSSbreak = false;
  // A semi-boss never reports its life, so a bar wired to it would stand full for the whole fight.
  if (!SEMIBOSS) send(EneUI, "SetUIdata", life);
}

void EnemyBoss3Script::physicsStep() {
  if (!rb) return;
  rb->setVelocity({transform().localScale().x * static_cast<float>(speed), rb->velocity().y});
}

void EnemyBoss3Script::triggerBegin(const Contact& c) {
  if (c.otherTag != "Bullet") return;
  // With life 3, two bullets go to hit and the third breaks it.
  if (life < 2) breakUp();
  else hit();
}

void EnemyBoss3Script::breakUp() {
  send(Score, "ScoreUp", scorePoint);
  spawnHere(explosion);
  life = 0;
  if (SEMIBOSS) {
    SEMIBOSSbreak = true;
  } else {
    BOSSbreak = true;
    send(EneUI, "SendUIdata", 0);
  }
  if (auto* a = get<Animator>()) a->SetTrigger("Break");
  // Switchoff is what lowers the shared flags, so the entity has to outlast this delay.
  schedule("Switchoff", kBreakTime);
}

void EnemyBoss3Script::hit() {
  // Spawned above the body's own position by kMuzzleHeight; the killing shot draws no reply.
  spawnHere(enemybullet, {0, kMuzzleHeight, 0});
  --life;
  if (!SEMIBOSS) send(EneUI, "SendUIdata", life);
  spawnHere(explosion2);
  if (auto* a = get<Animator>()) a->SetTrigger("Hit");
}

void EnemyBoss3Script::Switchoff() {
  // The bonus appears here, where the body stands when it leaves, not where it was broken: it
  // keeps walking in between.
  if (upscore) spawnHere(UpScore);
  BOSSbreak = false;
  SEMIBOSSbreak = false;
  world().destroy(entity());
}

void EnemyBoss3Script::contactBegin(const Contact& c) {
  if (c.otherTag == "Wall" || c.otherTag == "Enemy") {
    Vec2 s = transform().localScale();
    // physicsStep multiplies speed by this scale, so the sign change also reverses the walk.
    transform().setLocalScale({-s.x, s.y});
  }
  if (c.otherTag == "Player")
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
}

void EnemyBoss3Script::spawnHere(const TemplateRef& t, Vec3 offset) {
  if (t) world().spawn(t, transform().position() + offset, transform().rotation());
}

void EnemyBoss3Script::send(const EntityRef& to, const char* message, int value) {
  if (Entity* e = to.get()) world().sendMessage(*e, message, Arg{value});
}

ZOP_COMPONENT(EnemyBoss3Script)
ZOP_STATIC(EnemyBoss3Script, BOSSbreak)
ZOP_STATIC(EnemyBoss3Script, SEMIBOSSbreak)
