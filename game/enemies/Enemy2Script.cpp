/*
 * Sets both velocity components each physics step once seen, and mirrors its scale to turn round.
 * A bullet wears it down or kills it through die, which a train reaches directly unless it is a
 * boss. No break flags are involved, so a kill takes effect at once.
 */
#include "game/enemies/Enemy2Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"

using namespace zop;

void Enemy2Script::start() {
  rb = get<Rigidbody>();
  if (!lifeScript) logParts("Enemy2Script: '", entity().name(), "' has no lifeScript; it cannot hurt the hero");
  if (!Score) logParts("Enemy2Script: '", entity().name(), "' has no score entity; beating it gives no points");
}

void Enemy2Script::physicsStep() {
  if (!_isRendered || !rb) return;
  // Mirroring the scale reverses only the horizontal part; the vertical speed stays as set.
  rb->setVelocity({transform().localScale().x * static_cast<float>(speed), static_cast<float>(speedy)});
}

void Enemy2Script::beforeDraw(Entity& camera) {
  if (camera.tag() == MAIN_CAMERA_TAG_NAME) _isRendered = true;
}

void Enemy2Script::triggerBegin(const Contact& c) {
  if (c.otherTag == "Bullet") shot();
  if (c.otherTag == "train" && !BOSS && !entity().destroyed()) die(scorePoint, 1);
}

void Enemy2Script::shot() {
  if (life < 2) {
    if (BOSS)
      die(1, kBossPayouts);
    else
      die(scorePoint, 1);
    return;
  }
  // Given for each hit it survives as well as for the kill, so life 3 with upscore set spawns
  // three.
  if (upscore) spawnHere(UpScore);
  --life;
  spawnHere(explosion2);
  if (auto* anim = get<Animator>()) anim->SetTrigger("hurt");
}

void Enemy2Script::die(int points, int times) {
  if (upscore) spawnHere(UpScore);
  if (Entity* s = Score.get())
    for (int i = 0; i < times; ++i) world().sendMessage(*s, "ScoreUp", Arg{points});
  world().destroy(entity());
  spawnHere(explosion);
}

void Enemy2Script::contactBegin(const Contact& c) {
  if (c.otherTag == "Wall" || c.otherTag == "Enemy") {
    Vec2 s = transform().localScale();
    transform().setLocalScale({-s.x, s.y});
  }
  if (c.otherTag == "Player")
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
}

void Enemy2Script::spawnHere(const TemplateRef& t) {
  if (t) world().spawn(t, transform().position(), transform().rotation());
}

ZOP_COMPONENT(Enemy2Script)
