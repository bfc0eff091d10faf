#include "game/run/TimerScript.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
// Play time counts stages only: not menus, level intros, continue screens or endless runs.
constexpr std::array<std::string_view, 30> kStill{
    "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level20", "L52",
    "Continue", "ContinueAds", "GameoverContinue", "GameoverContinueAds", "LOADING", "startup",
    "Title", "TitleModeSelect", "Settings", "Manual", "OP", "TitleEndlessSelect",
    "EndlessA", "EndlessB", "EndlessC", "EndlessD", "EndlessE", "TitleEditDataSelect",
    "CourseMakeSet", "TitleOnlineEditDataSelect", "ControllerSettings",
    // added by this game: the endless debug stage is an endless run too
    "EndlessDebug"};
// How near a whole second a frame must fall for the time to be stored.
constexpr float kStoreWindow = 0.1f;
}  // namespace

bool TimerScript::standsStillIn(const std::string& scene) {
  for (std::string_view s : kStill)
    if (s == scene) return true;
  return false;
}

void TimerScript::start() {
  entity().keepAcrossLoads();
  second = 0;
  minute = 0;
  outputsecond = 0;
}

void TimerScript::update() {
  Scene = world().scenes().activeScene();
  if (Scene == "Level1") {
    second = 0;
    minute = 0;
    outputsecond = 0;
  }
  if (Scene == "Continue" || Scene == "ContinueAds") {
    minute = savekeys::playMinutes(world().prefs());
    second = savekeys::playSeconds(world().prefs());
    // The restored time shows at once: where the run resumes the timer may stand still.
    outputsecond = static_cast<int>(std::floor(second));
  }
  if (world().time().timeScale() <= 0 || standsStillIn(Scene)) return;
  second += world().time().deltaTime();
  if (second >= 60) {
    minute += 1;
    second -= 60;
  }
  float fraction = std::fmod(second, 1.0f);
  if (fraction >= -kStoreWindow && fraction <= kStoreWindow) {
    outputsecond = static_cast<int>(std::floor(second));
    savekeys::setPlayMinutes(world().prefs(), minute);
    savekeys::setPlaySeconds(world().prefs(), second);
  }
}

void TimerScript::TimerReset() {
  second = 0;
  minute = 0;
}

ZOP_COMPONENT(TimerScript)
ZOP_STATIC(TimerScript, minute)
ZOP_STATIC(TimerScript, outputsecond)
