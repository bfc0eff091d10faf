/*
 * Shifts the layer by the player's static camera step times scrollspeed, with _fixed choosing
 * whether the frame or the physics callback does it.
 */
#include "game/stage/Scroll.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/run/LifeScript.h"

using namespace zop;

void Scroll::update() {
  if (!_fixed) move();
}

void Scroll::physicsStep() {
  if (_fixed) move();
}

void Scroll::move() {
  if (LifeScript::miss) return;
  Vec3 p = transform().position();
  float x = p.x, y = p.y;
  const float drift = AUTO ? scrollspeed : 0;
  // With scrollspeed 0.5, a step of 0.2 and AUTO on, x grows by 0.1 + 0.5 = 0.6 per call.
  if (YOKO) x += Player::YOKOCHECK * scrollspeed + drift;
  if (TATE) y += Player::TATECHECK * scrollspeed + drift;
  transform().setPosition({x, y, 0});
  // Step and drift are both multiples of scrollspeed, so zero halts both.
  if (LifeScript::gameOver) scrollspeed = 0;
}

void Scroll::triggerBegin(const Contact& c) {
  if (c.otherTag != "loopobject") return;
  Vec3 p = transform().position();
  transform().setPosition({p.x + yokohaba, p.y + tatehaba, p.z});
}

ZOP_COMPONENT(Scroll)
