/*
 * Drives a jumping boss from class-wide sensor flags and a ground test made afresh each frame.
 * update picks the facing and the jumps, physicsStep turns facing and Back into horizontal speed,
 * and the trigger and contact handlers deal with shots, walls and the hero. The scale's x is both
 * the way it faces and a factor on its speed, so code that changes it also steers.
 */
#include "game/enemies/L4Boss.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/enemies/L4BossChecks.h"

using namespace zop;

bool L4Boss::grounded(Component& self, LayerMask mask) {
  PhysicsWorld* physics = PhysicsWorld::of(self.world());
  if (!physics) return false;
  float r = self.transform().rotation() * 3.14159265f / 180;
  // The up axis follows the rotation: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
  Vec2 up{-std::sin(r), std::cos(r)};
  Vec2 p = self.transform().position().xy();
  return static_cast<bool>(physics->lineCast(p + up, p - up * 0.15f, mask));
}

void L4Boss::start() {
  rb = get<Rigidbody>();
  anim = get<Animator>();
  // A map that forgot to wire the hero still gets a boss that turns to him.
  if (!Player)
    if (Entity* hero = world().findWithTag("Player")) Player = EntityRef(hero);
  send(EneUI, "SetUIdata", life);
}

void L4Boss::physicsStep() {
  if (!rb) return;
  float vx = transform().localScale().x * speed;
  // Only x is replaced, so jumps and gravity keep their vertical speed. With scale 1 and speed 7
  // it moves at 7, or at -7 while Back is set.
  rb->setVelocity({Back ? -vx : vx, rb->velocity().y});
}

void L4Boss::update() {
  time += world().time().deltaTime();
  isGrounded = grounded(*this, groundLayer);
  if (isGrounded) {
    setBool("Jump", false);
    setBool("BackJump", false);
    if (Entity* hero = Player.get()) {
      Vec2 s = transform().localScale();
      float face = hero->transform().position().x <= transform().position().x ? -1.f : 1.f;
      transform().setLocalScale({face, s.y});
    }
    // Cleared only on the ground, so a backward spring keeps its direction until landing.
    Back = false;
  }
  if (L4BossPlayerCheck::Player && !L4BossWallCheck::Wall && isGrounded) jump("Jump");
  if ((L4BossBulletCheck::Bullet || L4BossBulletCheck::Bullet2) && !L4BossWallCheck::Wall && isGrounded) {
    jump("BackJump");
    Back = true;
  }
}

void L4Boss::jump(const char* param) {
  setBool(param, true);
  if (rb) rb->addForce({0, jumpPower});
  // Keeps the BackJump test later in the same update from adding a second jump when both kinds of
  // sensor flag are up.
  isGrounded = false;
}

void L4Boss::triggerBegin(const Contact& c) {
  // A shot the bullet sensor has just seen is the one it is springing away from.
  if (c.otherTag != "Bullet" || L4BossBulletCheck::Bullet) return;
  if (life <= 1 && !a && time > kBreakGap) breakUp();
  else if (time > kHitGap) hit();
}

void L4Boss::breakUp() {
  life = 0;
  send(EneUI, "SendUIdata", 0);
  send(Score, "ScoreUp", scorePoint);
  world().destroy(entity());
  spawnAbove(explosion, 1);
  // The wreck flies off away from where the boss was facing, so it leaves with its facing.
  if (Entity* wreck = spawnAbove(Break, 1.2f)) {
    Vec2 s = wreck->transform().localScale();
    // Only the sign comes from the boss; the wreck keeps its own size. A wreck scaled 1.5 from a
    // boss facing -1 gets -1.5.
    wreck->transform().setLocalScale({std::copysign(s.x, transform().localScale().x), s.y});
  }
  // Keeps a later trigger from running the break, and paying the score, a second time.
  a = true;
}

void L4Boss::hit() {
  --life;
  spawnAbove(explosion2, 1);
  // Restarts the gap that triggerBegin tests, so another shot within 0.05 s takes no life.
  time = 0;
  send(EneUI, "SendUIdata", life);
  if (auto* sprite = get<Sprite>()) {
    sprite->color = {1, 0.55f, 0.45f, 1};
    schedule("Unflash", kFlash);
  }
}

void L4Boss::Unflash() {
  if (auto* sprite = get<Sprite>()) sprite->color = {1, 1, 1, 1};
}

void L4Boss::contactBegin(const Contact& c) {
  if (c.otherTag == "Wall") {
    if (isGrounded) {
      // Mirroring the scale reverses travel as well as facing, until update next turns the boss to
      // the hero.
      Vec2 s = transform().localScale();
      transform().setLocalScale({-s.x, s.y});
    } else if (Back) {
      setBool("Jump", true);
      setBool("BackJump", false);
      if (rb) rb->addForce({-jumpPower, 0});
    }
  }
  if (c.otherTag == "Player")
    if (LifeScript* l = lifeScript.get()) l->LifeDown(attackPoint);
}

Entity* L4Boss::spawnAbove(const TemplateRef& t, float up) {
  if (!t) return nullptr;
  return world().spawn(t, transform().position() + Vec3{0, up, 0}, transform().rotation());
}

void L4Boss::send(const EntityRef& to, const char* message, int value) {
  if (Entity* e = to.get()) world().sendMessage(*e, message, Arg{value});
}

void L4Boss::setBool(const char* name, bool v) {
  if (anim) anim->SetBool(name, v);
}

ZOP_COMPONENT(L4Boss)
