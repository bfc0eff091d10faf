/*
 * On start, gives the gate on the same entity the switch closest to it in the x-y plane, found by
 * one scan of the world.
 */
#include "game/course/CourseGateLink.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/stage/GENSYOKUBlockScript.h"
#include "game/stage/SwitchScript.h"

using namespace zop;

void CourseGateLink::start() {
  auto* gate = get<GENSYOKUBlockScript>();
  if (!gate || gate->Button) return;
  const Vec3 here = transform().position();
  Entity* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  world().forEach([&](Entity& e) {
    if (e.destroyed() || !e.get<SwitchScript>()) return;
    const Vec3 p = e.transform().position();
    const float d = (p.x - here.x) * (p.x - here.x) + (p.y - here.y) * (p.y - here.y);
    // Squared distances order like real ones, and the strict comparison keeps the first visited of
    // two equally near switches.
    if (d < best) {
      best = d;
      nearest = &e;
    }
  });
  if (nearest) gate->Button = nearest->ref();
}

ZOP_COMPONENT(CourseGateLink)
