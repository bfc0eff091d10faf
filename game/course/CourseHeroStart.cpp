#include "game/course/CourseHeroStart.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/CourseFormat.h"
#include "game/player/Player.h"

using namespace zop;

CourseHeroStart::Kind CourseHeroStart::kindOf(const Entity& built) {
  if (built.get<CourseHeroStart>()) return Kind::Start;
  if (built.get<Rigidbody>()) return Kind::Room;  // a walker or a flyer goes its own way
  for (const auto& c : built.components())
    if (const auto* collider = dynamic_cast<const Collider*>(c.get()); collider && !collider->isTrigger)
      return Kind::Block;
  return Kind::Room;
}

CourseHeroStart::Cell CourseHeroStart::courseStart(const KindAt& kind) {
  for (int y = course::kHeight - 1; y >= 0; --y)
    for (int x = course::kWidth - 1; x >= 0; --x)
      if (kind(x, y) == Kind::Start) return {x, y};
  return kDefault;
}

namespace {
// The first row from `y` up with room in column `x`, or -1.
int roomAbove(const CourseHeroStart::KindAt& kind, int x, int y) {
  for (; y < course::kHeight; ++y)
    if (kind(x, y) != CourseHeroStart::Kind::Block) return y;
  return -1;
}
}  // namespace

CourseHeroStart::Cell CourseHeroStart::standingCell(Cell from, const KindAt& kind) {
  from.x = std::clamp(from.x, 0, course::kWidth - 1);
  from.y = std::clamp(from.y, 0, course::kHeight - 1);
  for (int d = 0; d < course::kWidth; ++d) {
    if (const int x = from.x + d; x < course::kWidth)
      if (const int y = roomAbove(kind, x, from.y); y >= 0) return {x, y};
    if (const int x = from.x - d; d > 0 && x >= 0)
      if (const int y = roomAbove(kind, x, from.y); y >= 0) return {x, y};
  }
  return {from.x, course::kHeight};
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
