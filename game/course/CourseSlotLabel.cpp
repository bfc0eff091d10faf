/*
 * Finds a Text by trying the wired reference, then its own entity, then children named "Label",
 * and writes prefix and stored name to it. Each activation repeats this, picking up a changed
 * name.
 */
#include "game/course/CourseSlotLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CourseSlotLabel::start() {
  Text* t = text.get();
  if (!t) t = get<Text>();
  // A menu button carries its text on the child "Label".
  if (!t)
    for (Transform* child : transform().children())
      if (child->entity().name() == "Label")
        if ((t = child->entity().get<Text>())) break;
  if (t) t->text = prefix + savekeys::courseName(world().prefs(), slot);
}

ZOP_COMPONENT(CourseSlotLabel)
