/*
 * Walks by setting its velocity each physics step and turns round by mirroring its scale. Bullets
 * go through shot and trains through runOver, and both may end it in the same contact handler. The
 * break flags are shared by all walkers: while one is up, no walker can be shot dead. A semi-boss
 * ends in two steps, first raising its flag and then leaving through Switchoff.
 */
#include "game/enemies/Enemy1Script.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/frame/CallStage1Script.h"

using namespace zop;

void Enemy1Script::start() {
  rb = get<Rigidbody>();
  BOSSbreak = false;
  SEMIBOSSbreak = false;
  if (BOSS) {
    if (!EneUI) logParts("Enemy1Script: boss '", entity().name(), "' has no health bar wired");
    showLifeFull();
  }
  if (!Endless && !lifeScript)
    logParts("Enemy1Script: '", entity().name(), "' has no lifeScript; it cannot hurt the hero");
  if (!Score && (!Endless || SEMIBOSS))
    logParts("Enemy1Script: '", entity().name(), "' has no score entity; beating it gives no points");
  if (CallStage1Script::level == 0 && EasyDestroy) world().destroy(entity());
}

void Enemy1Script::physicsStep() {
  if (!_isRendered || !rb) return;
  // Only the horizontal part is replaced; the vertical velocity stays with the physics.
  rb->setVelocity({transform().localScale().x * static_cast<float>(speed), rb->velocity().y});
}

void Enemy1Script::beforeDraw(Entity& camera) {
  // Never cleared here, so a walker that has been seen keeps going off screen.
  if (camera.tag() == MAIN_CAMERA_TAG_NAME) _isRendered = true;
}

void Enemy1Script::triggerBegin(const Contact& c) {
  if (c.otherTag == "Bullet" && _isRendered) shot();
  // The shot may have ended it already; a destroyed enemy is past being run over.
  if (c.otherTag == "train" && !BOSS && !entity().destroyed()) runOver();
}

void Enemy1Script::shot() {
  // While any break is under way in the scene, shots only wear walkers down.
  if (life > 1 || SEMIBOSSbreak || BOSSbreak) {
    --life;
    spawnHere(explosion2);
    if (auto* anim = get<Animator>()) anim->SetTrigger("hurt");
    if (BOSS) showLife();
    return;
  }
  --life;
  if (BOSS) {
    if (!Endless) scoreUp(scorePoint);
    showLife();
    // spawnHere still reads the transform after this, so the destroyed entity must stay readable
    // until the handler ends.
    world().destroy(entity());
    spawnHere(explosion);
    if (upscore) spawnHere(UpScore);
    // Nothing lowers it again in this scene: the next walker to start does.
    BOSSbreak = true;
  } else if (SEMIBOSS) {
    if (upscore) spawnHere(UpScore);
    // Paid even when Endless is set, unlike the other branches. Switchoff pays again, so a
    // scorePoint of 200 brings 400.
    scoreUp(scorePoint);
    SEMIBOSSbreak = true;
    schedule("Switchoff", kSemiBossEndDelay);
  } else {
    if (!Endless) scoreUp(scorePoint);
    spawnHere(explosion);
    if (upscore) spawnHere(UpScore);
    world().destroy(entity());
  }
}

void Enemy1Script::runOver() {
  // A beaten semi-boss run over before it leaves ends its break now: left up, the flag would
  // keep every walker of the scene from dying.
  if (isScheduled("Switchoff")) {
    // Cancelled before the direct call, so the delayed one cannot pay and explode a second time.
    cancelScheduled("Switchoff");
    Switchoff();
    return;
  }
  // Remaining life is not looked at: one touch of the train is enough.
  if (upscore) spawnHere(UpScore);
  if (!Endless) scoreUp(scorePoint);
  world().destroy(entity());
  spawnHere(explosion);
}

void Enemy1Script::Switchoff() {
  BOSSbreak = false;
  SEMIBOSSbreak = false;
  scoreUp(scorePoint);
  spawnHere(explosion);
  world().destroy(entity());
}

void Enemy1Script::contactBegin(const Contact& c) {
  if (c.otherTag == "Wall" || c.otherTag == "Enemy") {
    Vec2 s = transform().localScale();
    // Turns the picture and the walk together: speed -2 gives -2 at scale 1 and +2 at scale -1.
    transform().setLocalScale({-s.x, s.y});
  }
  if (c.otherTag == "Player" && !Endless)
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
}

void Enemy1Script::scoreUp(int points) {
  if (Entity* s = Score.get()) world().sendMessage(*s, "ScoreUp", Arg{points});
}

void Enemy1Script::showLifeFull() {
  if (EnemyHpUI* ui = EneUI.get()) world().sendMessage(ui->entity(), "SetUIdata", Arg{life});
}

void Enemy1Script::showLife() {
  if (EnemyHpUI* ui = EneUI.get()) world().sendMessage(ui->entity(), "SendUIdata", Arg{life});
}

void Enemy1Script::spawnHere(const TemplateRef& t) {
  if (t) world().spawn(t, transform().position(), transform().rotation());
}

ZOP_COMPONENT(Enemy1Script)
ZOP_STATIC(Enemy1Script, BOSSbreak)
ZOP_STATIC(Enemy1Script, SEMIBOSSbreak)
