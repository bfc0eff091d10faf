/*
 * Keeps the run's score in the preference store, mirrors it in the static score, and lets the text
 * catch up through oldscore. Both public gain calls go through gain(), which stores the new total
 * at once and then starts counters that only move the display. update() watches the active scene
 * and clears the score or ends the entity's life when the run is over.
 */
#include "game/run/ScoreScript.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
constexpr int kPointsPerLevel = 5;
constexpr int kStepPerLevel = 10;
constexpr int kBigGain = 10000;
constexpr int kCountersPerGain = 3;

bool endsTheRun(const std::string& scene) { return scene == "gameover" || scene == "L1001" || scene == "L9999"; }
}  // namespace

void ScoreScript::start() {
  score = savekeys::score(world().prefs());
  oldscore = score;
  show(score);
  const std::string& scene = world().scenes().activeScene();
  if (scene == "Title" || scene == "L11") zero();
}

void ScoreScript::update() {
  const std::string& scene = world().scenes().activeScene();
  if (scene == "Title") zero();
  // The order matters: the zero must be in the store before the flush writes it out, and the
  // entity goes last.
  if (endsTheRun(scene)) {
    zero();
    // Part of leaving a run, not a save the player asked for: a failure is only logged.
    static_cast<void>(world().prefs().flush());
    world().destroy(entity());
  }
}

void ScoreScript::ScoreUp(int point) { gain(point, true); }

void ScoreScript::ScoreUpNotUI(int point) { gain(point, false); }

void ScoreScript::gain(int point, bool forPopups) {
  PreferenceStore& prefs = world().prefs();
  if (savekeys::level(prefs) <= 0) {
    if (forPopups) upscore = point;
    score = point + savekeys::score(prefs, score);
  } else {
    int level = savekeys::level(prefs, CallStage1Script::level);
    // Example: 100 points on level 2 become 1000, and the display step becomes 20. Level 0 takes
    // the points unscaled.
    int points = point * level * kPointsPerLevel;
    if (forPopups) upscore = points;
    score = savekeys::score(prefs, score) + points;
    scoreupper = level * kStepPerLevel;
  }
  savekeys::setScore(prefs, score);
  // One step a frame in practice: the wait is tiny, whatever the gain.
  time = 1.0f / static_cast<float>(score - oldscore) / 100.0f;
  if (point > kBigGain) time /= forPopups ? 1000.0f : 100.0f;
  // The counters share oldscore, so the display advances by up to three steps for each wait.
  for (int n = 0; n < kCountersPerGain; ++n) startRoutine(Scoreupping());
}

Routine ScoreScript::Scoreupping() {
  while (oldscore < score) {
    oldscore += scoreupper;
    co_await seconds(time);
    show(oldscore);
  }
  co_await seconds(0.1);
  co_await seconds(0.01);
}

void ScoreScript::show(int value) {
  if (auto* text = get<Text>()) text->text = std::to_string(value);
}

// The store is cleared along with the static because gain() adds to the stored score.
void ScoreScript::zero() {
  score = 0;
  savekeys::setScore(world().prefs(), 0);
  show(0);
}

ZOP_COMPONENT(ScoreScript)
ZOP_STATIC(ScoreScript, score)
ZOP_STATIC(ScoreScript, upscore)
