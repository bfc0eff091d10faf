/*
 * Finds the canvas an entity belongs to by climbing from it through its parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Canvas, "Canvas")

namespace zop {

Canvas* Canvas::of(const Entity& e) {
  for (const Entity* x = &e; x; x = x->parent())
    if (Canvas* c = x->get<Canvas>()) return c;
  return nullptr;
}

}  // namespace zop
