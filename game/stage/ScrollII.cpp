/*
 * Derives the layer's position from the camera's absolute position, so no error builds up over
 * time; an axis switched off keeps its current value.
 */
#include "game/stage/ScrollII.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using namespace zop;

void ScrollII::start() {
  if (autofind)
    if (Entity* cam = world().find("Main Camera")) mainCamera = cam->ref();
}

void ScrollII::update() {
  Entity* cam = mainCamera.get();
  if (!cam) return;
  Vec3 c = cam->transform().position();
  Vec3 p = transform().position();
  // With RateX 0.5 and both offsets 0, a camera at x = 10 puts the layer at 5.
  float x = X ? (c.x + FcameraPosX) * RateX + DefaultPosX : p.x;
  float y = Y ? (c.y + FcameraPosY) * RateY + DefaultPosY : p.y;
  transform().setPosition({x, y, 0});
}

ZOP_COMPONENT(ScrollII)
