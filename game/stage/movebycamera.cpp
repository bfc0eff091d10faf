/*
 * beforeDraw sets a flag that update reads; from then on the velocity is rewritten every frame,
 * replacing whatever else had changed it.
 */
#include "game/stage/movebycamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/stage/StageTags.h"

using namespace zop;

void movebycamera::start() { rb = get<Rigidbody>(); }

void movebycamera::beforeDraw(Entity& camera) {
  if (stage::isMainCamera(camera.tag())) _isRendered = true;
}

void movebycamera::update() {
  if (_isRendered && rb) rb->setVelocity({xspeed, yspeed});
}

ZOP_COMPONENT(movebycamera)
