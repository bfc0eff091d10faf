/*
 * Turns the on-screen controls into class-wide state that outlives scene loads. A key press raises
 * a flag and schedules the call that lowers it after kPulse. Meanwhile update rereads the scheme
 * and the active scene, watches for the slider's release, shows or hides the panel and publishes
 * the slider value.
 */
#include "game/player/ソフトウェアキーボードScript.h"

#include <algorithm>
#include <iterator>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
constexpr std::string_view kMenuScenes[] = {
    "Title",      "Continue",    "ContinueAds", "GameoverContinue", "GameoverContinueAds",
    "LOADING",    "Manual",      "RESULT",      "SaveDelete",       "Settings",
    "startup",    "TitleEndlessSelect", "TitleModeSelect", "OP", "Level6",
    "gameover",   "DebugTitle",  "TitleEditDataSelect", "TitleOnlineEditDataSelect",
    "CourseUploadFinish", "CourseUpload", "CourseMakeSet", "ControllerSettings", "debugmake"};

}  // namespace

// The match is exact and case-sensitive, so a new menu scene shows the keys until its name joins
// the list.
bool ソフトウェアキーボードScript::hidesKeys(std::string_view scene) {
  return std::find(std::begin(kMenuScenes), std::end(kMenuScenes), scene) != std::end(kMenuScenes);
}

void ソフトウェアキーボードScript::start() {
  entity().keepAcrossLoads();
  // The Joy-Con scheme never outlives the program: the boot question chooses it again.
  auto& prefs = world().prefs();
  if (savekeys::softKey(prefs) == 2) savekeys::setSoftKey(prefs, 0);
}

void ソフトウェアキーボードScript::update() {
  SoftKey = savekeys::softKey(world().prefs()) == 1;
  nowScene = world().scenes().activeScene();

  Slider* slider = move.get();
  bool held = slider && slider->held();
  // Release is the change from held to not held, so this must run before sliderHeld_ takes the new
  // value.
  if (sliderHeld_ && !held) Sliderexit();
  sliderHeld_ = held;

  bool shown = SoftKey && !hidesKeys(nowScene);
  if (!shown) {
    // The slider itself has to be zeroed, because Move is read from it again at the end of this
    // method.
    if (slider) slider->setValueWithoutNotify(0);
    Move = 0;
  }
  if (Entity* panel = UI.get(); panel && panel->activeSelf() != shown) panel->setActive(shown);
  Move = slider ? std::clamp(slider->value, -1.0f, 1.0f) : 0.0f;
}

void ソフトウェアキーボードScript::JuOn() {
  Jump = true;
  schedule("JuOff", kPulse);
}

void ソフトウェアキーボードScript::AtOn() {
  Attack = true;
  schedule("AtOff", kPulse);
}

void ソフトウェアキーボードScript::Sliderexit() {
  if (Slider* slider = move.get()) slider->setValueWithoutNotify(0);
  Move = 0;
}

ZOP_COMPONENT(ソフトウェアキーボードScript)
ZOP_STATIC(ソフトウェアキーボードScript, Jump)
ZOP_STATIC(ソフトウェアキーボードScript, Attack)
ZOP_STATIC(ソフトウェアキーボードScript, Move)
