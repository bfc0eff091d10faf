/*
 * Copies color to the background of the camera tagged "MainCamera" once at start; without that
 * entity or its Camera nothing changes.
 */
#include "game/course/CourseSky.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace zop;

void CourseSky::start() {
  if (Entity* cam = world().findWithTag("MainCamera"))
    if (auto* c = cam->get<Camera>()) c->background = color;
}

ZOP_COMPONENT(CourseSky)
