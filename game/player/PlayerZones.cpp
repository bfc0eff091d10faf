/*
 * Switches the hero's body values, animation and jump direction when water or anti-gravity begins
 * and ends. Each kind pairs a contact count with a flag: the first entry applies the effect, later
 * entries only count, and the last exit undoes it. The undo must mirror the entry, since jumpPower
 * and the position are changed relative to their current values.
 */
#include "game/player/PlayerZones.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/player/Player.h"

using namespace zop;

void PlayerZones::startUnderWater(Player& p) {
  if (Rigidbody* rb = p.rigidbody) {
    rb->setLinearDrag(0.4f);
    rb->setMass(4);
    rb->setGravityScale(0.5f);
  }
}

void PlayerZones::enterWater(Player& p) {
  ++p.触れている水の数;
  logParts(p.触れている水の数);
  if (p.WATER) return;
  p.WATER = true;
  if (Rigidbody* rb = p.rigidbody) {
    rb->setLinearDrag(1.5f);
    rb->setMass(1);
    rb->setGravityScale(1);
  }
  p.spawnAt(p.WaterEffect, {});
  if (p.anim) p.anim->SetBool("water", true);
  // With the jump cooldown this delays the first stroke to 0.2 s after entry.
  p.jumpwaittime = -0.1f;
}

void PlayerZones::leaveWater(Player& p) {
  if (!p.WATER) return;
  --p.触れている水の数;
  // With two overlapping waters the count goes from 2 to 1 on the first exit and the hero stays in
  // water.
  if (p.触れている水の数 <= 0) {
    p.触れている水の数 = 0;
    p.WATER = false;
    Rigidbody* rb = p.rigidbody;
    if (rb) {
      rb->setLinearDrag(0);
      rb->setMass(p.mass);
      rb->setGravityScale(p.Gravity);
    }
    p.spawnAt(p.WaterEffect, {});
    if (p.anim) p.anim->SetBool("water", false);
    // Swimming up fast carries the hero out of the surface in a full jump.
    if (rb && rb->velocity().y > 3.5f) {
      // Clearing the velocity first gives the leap the same strength whatever the swimming speed
      // was.
      rb->setVelocity({0, 0});
      rb->addForce({0, p.jumpPower});
      if (p.anim) p.anim->SetTrigger("jump");
    }
  }
  logParts(p.触れている水の数);
}

void PlayerZones::enterAntiGravity(Player& p) {
  ++p.触れている反重力の数;
  if (p.反重力) return;
  p.反重力 = true;
  if (p.rigidbody) p.rigidbody->setGravityScale(-2.5f);
  // Jumps now push towards the ceiling. The flag check above keeps a second zone from flipping the
  // sign back.
  p.jumpPower = -p.jumpPower;
  Transform& t = p.transform();
  Vec3 pos = t.position();
  t.setPosition(Vec3{pos.x, pos.y + 2, 0});
  t.setLocalScale({t.localScale().x, -1});
}

void PlayerZones::leaveAntiGravity(Player& p) {
  if (!p.反重力) return;
  --p.触れている反重力の数;
  if (p.触れている反重力の数 > 0) return;
  p.触れている反重力の数 = 0;
  p.反重力 = false;
  // Fixed, not Gravity: the zones are built for the land value.
  if (p.rigidbody) p.rigidbody->setGravityScale(2.5f);
  p.jumpPower = -p.jumpPower;
  Transform& t = p.transform();
  Vec3 pos = t.position();
  // Takes back the 2 units added on entry.
  t.setPosition(Vec3{pos.x, pos.y - 2, 0});
  t.setLocalScale({t.localScale().x, 1});
}
