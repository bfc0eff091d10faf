/*
 * Start turns the hero's scale and published velocity into one launch velocity. The rigidbody
 * carries the shot from there. Trigger events end it or flip its gravity, and a count of touched
 * zones decides when it turns back.
 */
#include "game/player/BulletScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"

using namespace zop;

void BulletScript::start() {
  player = EntityRef(world().findWithTag("Player"));
  rigidbody = get<Rigidbody>();
  // Without a hero the shot still leaves as if fired by one facing left and upright.
  Vec2 heroScale = player ? player->transform().localScale() : Vec2{1, 1};
  float sx = heroScale.x, sy = heroScale.y;
  float rising = Player::TATEBULLET < 0 ? 0 : Player::TATEBULLET;
  // Scale x is -1 facing right, so an upright hero running right at 5 and rising at 10 throws at 5
  // + 11 = 16 across and 27 + 1.2 * 10 = 39 up.
  if (rigidbody)
    rigidbody->setVelocity({Player::YOKOBULLET - sx * static_cast<float>(speed), sy * (kThrow + kRiseBonus * rising)});
  transform().setLocalScale({sx, transform().localScale().y});
  world().destroy(entity(), kLifetime);
}

void BulletScript::triggerBegin(const Contact& c) {
  if (c.otherTag == "Enemy") {
    world().destroy(entity());
    return;
  }
  if (c.otherTag != "antiGravity") return;
  ++触れている反重力の数;
  if (!反重力) {
    反重力 = true;
    setUpright(false);
  }
}

void BulletScript::triggerEnd(const Contact& c) {
  if (c.otherTag != "antiGravity" || !反重力) return;
  if (--触れている反重力の数 > 0) return;
  触れている反重力の数 = 0;
  反重力 = false;
  setUpright(true);
}

void BulletScript::setUpright(bool upright) {
  if (rigidbody) rigidbody->setGravityScale(upright ? kGravity : -kGravity);
  transform().setLocalScale({transform().localScale().x, upright ? 1.0f : -1.0f});
}

ZOP_COMPONENT(BulletScript)
