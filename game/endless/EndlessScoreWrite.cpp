/*
 * Fills the five text lines once, at start, from the saved bests of stages 1 to 5; a line with no
 * text wired is skipped.
 */
#include "game/endless/EndlessScoreWrite.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void EndlessScoreWrite::start() {
  const CompRef<Text>* lines[] = {&l1, &l2, &l3, &l4, &l5};
  for (int stage = 1; stage <= 5; ++stage)
    if (Text* t = lines[stage - 1]->get())
      t->text = "Hi:" + EndlessManagerScript::metres(savekeys::endlessBest(world().prefs(), stage));
}

ZOP_COMPONENT(EndlessScoreWrite)
