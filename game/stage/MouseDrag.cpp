/*
 * Decides on the press whether a drag begins, then follows the pointer until release. update()
 * asks grabbed() just once per press and keeps the answer in dragging_, so the pointer may leave
 * the collider during a drag.
 */
#include "game/stage/MouseDrag.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

using namespace zop;

namespace {
constexpr Vec2 kCanvas{1920, 1080};

Camera* stageCamera(World& w) {
  Entity* e = w.findWithTag("MainCamera");
  return e ? e->get<Camera>() : nullptr;
}

Vec2 pointerOnScreen(const Input& in, const Camera& cam) {
  // Scales from the 1920x1080 canvas to the camera's screen: on a screen 1280 wide, pointer x 960
  // becomes 960 * 1280 / 1920 = 640.
  Vec2 screen = cam.screenSize();
  return {in.pointer().x * screen.x / kCanvas.x, in.pointer().y * screen.y / kCanvas.y};
}
}  // namespace

bool MouseDrag::grabbed() const {
  Camera* cam = stageCamera(world());
  PhysicsWorld* physics = PhysicsWorld::of(world());
  if (!cam || !physics) return false;
  Vec2 at = cam->screenToWorld(pointerOnScreen(world().input(), *cam));
  // The mask holds just this entity's own layer, so colliders on other layers cannot take the
  // press, while one on the same layer can.
  CastHit hit = physics->overlapPoint(at, LayerMask{1u << entity().layer()});
  return hit.entity == &entity();
}

void MouseDrag::update() {
  const Input& in = world().input();
  if (in.pointerPressed()) dragging_ = grabbed();
  if (!in.pointerHeld()) dragging_ = false;
  if (!dragging_) return;
  Camera* cam = stageCamera(world());
  if (!cam) return;
  Vec3 p = transform().position();
  // The trip through screen space lets the height alone be replaced before converting back to the
  // world.
  Vec2 s = cam->worldToScreen({p.x, p.y});
  s.y = pointerOnScreen(in, *cam).y;
  Vec2 w = cam->screenToWorld(s);
  transform().setPosition({w.x, w.y, p.z});
}

ZOP_COMPONENT(MouseDrag)
