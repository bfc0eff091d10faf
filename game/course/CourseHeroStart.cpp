#include "game/course/CourseHeroStart.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"

using namespace zop;

void CourseHeroStart::start() {
  if (moveHero) moveHeroTo(world(), transform().position());
}

void CourseHeroStart::moveHeroTo(World& world, Vec3 cell) {
  Entity* hero = world.findWithTag("Player");
  if (!hero) return;
  // Stand on the cell's bottom edge, as the hero's feet are at its origin.
  hero->transform().setPosition(Vec3{cell.x, cell.y - 0.5f, hero->transform().position().z});
  if (auto* rb = hero->get<Rigidbody>()) rb->setVelocity({0, 0});
  // The camera follows only by small steps: put it where following would have brought it,
  // within the bounds the hero keeps it in.
  if (auto* p = hero->get<::Player>())
    if (Entity* cam = p->mainCamera.get()) {
      Vec3 c = cam->transform().position();
      c.x = std::clamp(cell.x + 1.5f + p->cameraPosShiftx, static_cast<float>(p->YOKOlow + 3),
                       static_cast<float>(std::max(p->YOKOlow + 3, p->YOKOmax - 3)));
      c.y = std::clamp(cell.y + 1.5f + p->cameraPosShifty, static_cast<float>(p->TATElow + 3),
                       static_cast<float>(std::max(p->TATElow + 3, p->TATEmax)));
      cam->transform().setPosition(c);
    }
}

ZOP_COMPONENT(CourseHeroStart)
