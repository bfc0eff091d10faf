/*
 * Each frame measures the flat x/y distance to the hero and writes the result to the animator, so
 * depth is ignored and a missing hero switches the message off.
 */
#include "game/stage/messageUIScript.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

using namespace zop;

void messageUIScript::start() {
  if (!anim) anim = CompRef<Animator>(get<Animator>());
}

void messageUIScript::update() {
  if (!_target)
    if (Entity* hero = world().findWithTag("Player")) _target = hero->ref();
  Entity* hero = _target.get();
  Animator* a = anim.get();
  if (!a) return;
  bool near = false;
  if (hero) {
    Vec3 d = hero->transform().position() - transform().position();
    // Strictly less: at the default 5, an offset of (3, 4) stays off.
    near = std::sqrt(d.x * d.x + d.y * d.y) < キョリ;
  }
  a->SetBool("enable", near);
}

ZOP_COMPONENT(messageUIScript)
