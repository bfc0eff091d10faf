/*
 * Counts shots against the boss's life, then plays the break as a routine spread over many frames.
 * triggerBegin measures the gap between hits with time, which update advances and each survived
 * hit resets, and hands the last hit to Randomexp. BOSSbreak goes up as that routine's first step
 * and shuts out further shots and touch damage.
 */
#include "game/enemies/L5Boss本体.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

using namespace zop;

void L5Boss本体::start() {
  rb = get<Rigidbody>();
  anim = get<Animator>();
  // A static outlives any one boss, so a new one lowers it before its fight.
  BOSSbreak = false;
  send(EneUI, "SetUIdata", life);
}

void L5Boss本体::update() { time += world().time().deltaTime(); }

void L5Boss本体::triggerBegin(const Contact& c) {
  if (c.otherTag == "Bullet" && !BOSSbreak) {
    if (life <= 1 && time > kBreakGap) {
      life = 0;
      send(EneUI, "SendUIdata", 0);
      send(Score, "ScoreUp", scorePoint);
      if (anim) {
        // The body moves by its animation, so stopping that keeps the explosions around one spot.
        anim->SetSpeed(0);
        anim->SetBool("Breaked", true);
      }
      startRoutine(Randomexp());
    } else if (time > kHitGap) {
      --life;
      if (explosionNormal) world().spawn(explosionNormal, transform().position(), transform().rotation());
      time = 0;
      send(EneUI, "SendUIdata", life);
      if (auto* sprite = get<Sprite>()) {
        sprite->color = {1, 0.6f, 0.6f, 1};
        schedule("Unflash", kFlash);
      }
    }
  }
  if (c.otherTag == "Player" && !BOSSbreak)
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
}

Routine L5Boss本体::Randomexp() {
  BOSSbreak = true;
  for (int i = 0; i < kChain; ++i) {
    Random& r = world().random();
    randomX = r.range(-kSpread, kSpread);
    randomY = r.range(-kSpread, kSpread);
    if (explosion2)
      world().spawn(explosion2, transform().position() + Vec3{randomX, randomY, 0}, transform().rotation());
    // It also waits after the last explosion, so the closing effects come 12 times 0.2 s, or 2.4
    // s, after the first.
    co_await seconds(kChainGap);
  }
  Vec3 at = transform().position();
  if (UpScore) world().spawn(UpScore, at, 0);
  if (whiteout) world().spawn(whiteout, at, transform().rotation());
  if (explosion) world().spawn(explosion, at, transform().rotation());
  // Destroying the entity would leave a static member as it is, so the flag is lowered by hand.
  BOSSbreak = false;
  world().destroy(entity());
}

void L5Boss本体::Switchoff() { send(Score, "ScoreUp", scorePoint); }

void L5Boss本体::Unflash() {
  if (auto* sprite = get<Sprite>()) sprite->color = {1, 1, 1, 1};
}

void L5Boss本体::send(const EntityRef& to, const char* message, int value) {
  if (Entity* e = to.get()) world().sendMessage(*e, message, Arg{value});
}

ZOP_COMPONENT(L5Boss本体)
ZOP_STATIC(L5Boss本体, BOSSbreak)
