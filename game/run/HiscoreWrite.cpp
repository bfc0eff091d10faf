/*
 * Rereads the stored high score on each update, so the label follows a record set while it is on
 * screen. The number is kept in its field even when there is no Text to show it.
 */
#include "game/run/HiscoreWrite.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void HiscoreWrite::update() {
  auto* t = get<Text>();
  const PreferenceStore& store = world().prefs();
  const bool on[] = {easy, normal, hard, chaos};
  int* value[] = {&scoree, &scoren, &scoreh, &scorec};
  for (int d = 0; d < savekeys::kDifficultyCount; ++d) {
    if (!on[d]) continue;
    *value[d] = savekeys::highScore(store, d);
    if (t) {
      std::string s = "Hi:" + std::to_string(*value[d]);
      // Assigns only when the string differs, leaving an unchanged label untouched.
      if (t->text != s) t->text = std::move(s);
    }
  }
}

ZOP_COMPONENT(HiscoreWrite)
