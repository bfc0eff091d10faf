/*
 * Turns one physics step's input into the hero's horizontal motion. The readings are gathered into
 * one struct, PlayerControl::choose picks a single source, and the dash decision then settles
 * p.speed before the velocity is written from it. Both the moving and the idle path end by holding
 * the hero in view and publishing its horizontal velocity in Player::YOKOBULLET.
 */
#include "game/player/PlayerMotion.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerSoftKeys.h"

using namespace zop;

void PlayerMotion::step(Player& p) {
  Input& in = p.world().input();
  const float axis = in.axis("Horizontal");
  PlayerControlInputs src;
  src.android = OS::And;
  src.keyMode = p.NowKeyMode;
  src.demo = p.DEMO;
  src.axis = axis;
  src.tiltX = p.acceleration.x;
  src.joyconY = p.acceleration.y;
  src.slider = PlayerSoftKeys::read().move;
  src.gyro = savekeys::gyro(p.world().prefs());
  src.demoKey = p.DEMOmovekey;
  const PlayerControl ctl = PlayerControl::choose(src);
  // Must come before the dash decision: a strong tilt leaves p.speed alone there, so a dash speed
  // from an earlier step would otherwise stay and be multiplied by m.
  if (ctl.baseSpeed) p.speed = p.WATER ? p.swimspeed : p.walkspeed;

  Animator* anim = p.anim;
  const bool dashHeld = in.held("Dash") || in.held(std::to_string(p.buttonNumberC));
  // Tilt counts as a dash once m passes 1: tiltX 0.3 at gyro 1 gives m 1.5, so 7.5 at a base speed
  // of 5.
  const bool dashing = ((dashHeld || ctl.m < -1 || ctl.m > 1) && !p.DEMO) || p.DEMOdashkey;
  if (dashing) {
    if (p.isGrounded && anim) anim->SetBool("Dash", true);
    // A strong tilt shows the dash but keeps the speed its own value gives.
    if ((axis != 0 && dashHeld) || p.DEMO) p.speed = p.WATER ? p.fastswimspeed : p.dashspeed;
  } else {
    if (anim) anim->SetBool("Dash", false);
    p.speed = p.WATER ? p.swimspeed : p.walkspeed;
  }

  Rigidbody* rb = p.rigidbody;
  const int d = ctl.direction();
  if (d != 0) {
    if (anim) anim->SetBool("inGround", true);
    if (rb) {
      rb->setVelocity({ctl.m * p.speed, rb->velocity().y});
      // The floor's friction is there to stop the hero when the keys are let go, not to take
      // off the speed they give.
      rb->steerThisStep();
    }
    // The x scale is the opposite of the direction: -1 when moving right, 1 when moving left.
    p.transform().setLocalScale({static_cast<float>(-d), p.transform().localScale().y});
    if (anim) anim->SetBool("Walk", true);
    clampToView(p);
    if (rb) Player::YOKOBULLET = rb->velocity().x;
  } else {
    // No input leaves the horizontal velocity to the physics.
    clampToView(p);
    if (rb) Player::YOKOBULLET = rb->velocity().x;
    if (anim) {
      anim->SetBool("Walk", false);
      anim->SetBool("inGround", true);
      anim->SetBool("isFalling", false);
      anim->SetBool("isJumping", false);
    }
    if (p.AUTO) Player::YOKOCHECK = 1;
  }
}

// Also flattens z to 0, even without a camera; height and velocity are left alone.
void PlayerMotion::clampToView(Player& p) {
  Vec3 pos = p.transform().position();
  Vec3 held{pos.x, pos.y, 0};
  if (Camera* cam = p.camera()) {
    Vec2 min, max;
    cam->viewRect(min, max);
    if (held.x < min.x + 0.2f) held.x = min.x + 0.2f;
    if (held.x > max.x) held.x = max.x;
  }
  if (!(held == pos)) p.transform().setPosition(held);
}
