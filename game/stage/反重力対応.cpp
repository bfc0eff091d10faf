#include "game/stage/反重力対応.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

using namespace zop;

void 反重力対応::start() { rigidbody = get<Rigidbody>(); }

void 反重力対応::triggerBegin(const Contact& c) {
  if (c.otherTag != "antiGravity") return;
  ++触れている反重力の数;
  if (!反重力) turn(true);
}

void 反重力対応::triggerEnd(const Contact& c) {
  if (c.otherTag != "antiGravity" || !反重力) return;
  if (--触れている反重力の数 > 0) return;
  触れている反重力の数 = 0;
  turn(false);
}

// Unlike the hero, the object is not lifted: a crate flips where it stands.
void 反重力対応::turn(bool upsideDown) {
  反重力 = upsideDown;
  if (rigidbody) rigidbody->setGravityScale(upsideDown ? -gravity : gravity);
  Transform& t = transform();
  // Only z changes: moving the transform would also teleport the body, which may be resting.
  if (Vec3 p = t.position(); p.z != 0) t.setPosition(Vec3{p.x, p.y, 0});
  t.setLocalScale({t.localScale().x, upsideDown ? -1.0f : 1.0f});
}

ZOP_COMPONENT(反重力対応)
