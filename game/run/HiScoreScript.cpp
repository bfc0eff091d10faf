/*
 * Mirrors the running score into the current difficulty's slot and stores it once it reaches the
 * high score. The reset scenes do the opposite: they reload the highs from the store and zero the
 * running values.
 */
#include "game/run/HiScoreScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/run/ScoreScript.h"

using namespace zop;

namespace {
// Indexed by difficulty number, so the order must match the array in update and the keys in
// savekeys.
int* highs[] = {&HiScoreScript::easyhigh, &HiScoreScript::normalhigh, &HiScoreScript::hardhigh, &HiScoreScript::chaoshigh};

bool resetsIn(const std::string& scene) {
  return scene == "Title" || scene == "TitleModeSelect" || scene == "Level1" || scene == "DebugTitle";
}
}  // namespace

void HiScoreScript::start() {
  entity().keepAcrossLoads();
  // A difficulty with no stored score keeps its built-in value, such as 50000 for easy.
  const PreferenceStore& store = world().prefs();
  for (int d = 0; d < savekeys::kDifficultyCount; ++d)
    *highs[d] = store.getInt(savekeys::highScoreKey(d), *highs[d]);
}

void HiScoreScript::update() {
  PreferenceStore& store = world().prefs();
  Level = savekeys::level(store);
  int* now[] = {&easynow, &normalnow, &hardnow, &chaosnow};
  if (resetsIn(world().scenes().activeScene())) {
    for (int d = 0; d < savekeys::kDifficultyCount; ++d) {
      *highs[d] = savekeys::highScore(store, d);
      *now[d] = 0;
    }
    // Leaving here keeps a score left over from the last run from being recorded in these scenes.
    return;
  }
  // Level indexes both arrays below, so a value outside them must stop here.
  if (Level < 0 || Level >= savekeys::kDifficultyCount) return;
  *now[Level] = ScoreScript::score;
  if (*now[Level] >= *highs[Level]) {
    *highs[Level] = *now[Level];
    savekeys::setHighScore(store, Level, *highs[Level]);
  }
}

ZOP_COMPONENT(HiScoreScript)
ZOP_STATIC(HiScoreScript, easyhigh)
ZOP_STATIC(HiScoreScript, normalhigh)
ZOP_STATIC(HiScoreScript, hardhigh)
ZOP_STATIC(HiScoreScript, chaoshigh)
