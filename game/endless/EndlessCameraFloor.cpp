/*
 * Raises the hero's TATElow with the camera's highest y, which never drops: with below at 4, a
 * peak of 12.7 gives 12 - 4 = 8, even after the camera sinks to 10.
 */
#include "game/endless/EndlessCameraFloor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/player/Player.h"

using namespace zop;

void EndlessCameraFloor::update() {
  Player* p = player.get();
  Entity* cam = p ? p->mainCamera.get() : nullptr;
  if (!cam) return;
  highest_ = std::max(highest_, cam->transform().position().y);
  p->TATElow = static_cast<int>(std::floor(highest_)) - below;
}

ZOP_COMPONENT(EndlessCameraFloor)
