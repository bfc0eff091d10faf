/*
 * Mirrors the player's progress between two static fields and the preferences. start() loads both
 * values once, then update() looks at the active scene every frame: a story scene becomes the new
 * continue point, any other scene only reads the stored one back. The act label changes when a
 * registered act scene is active.
 */
#include "game/frame/SaveLevelScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/StoryScenes.h"

using namespace zop;

void SaveLevelScript::start() {
  entity().keepAcrossLoads();
  auto& prefs = world().prefs();
  Continue = savekeys::scene(prefs);
  最終到達点 = savekeys::levelAct(prefs, 最終到達点);
  logParts("Continue = ", Continue);
  switch (savekeys::level(prefs)) {
    case 0: log("LEVEL = EASY"); break;
    case 1: log("LEVEL = NORMAL"); break;
    case 2: log("LEVEL = HARD"); break;
    case 3: log("LEVEL = CHAOS"); break;
    default: log("LEVEL = ERROR!!"); break;
  }
}

void SaveLevelScript::update() {
  auto& prefs = world().prefs();
  Scene = world().scenes().activeScene();
  if (!storyscenes::isNonStory(Scene)) {
    Continue = Scene;
    savekeys::setScene(prefs, Continue);
  } else {
    // Clearing comes before the read below, so Continue picks up the cleared value in the same
    // frame.
    if (storyscenes::endsStory(Scene)) savekeys::setScene(prefs, savekeys::kNoContinueScene);
    Continue = savekeys::scene(prefs);
  }
  std::string_view act = storyscenes::actLabel(Scene);
  // Scenes with no label keep the last one: after "L18" sets "LEVEL1-Act2", going to "Title"
  // leaves it in place.
  if (!act.empty()) 最終到達点 = std::string(act);
  savekeys::setLevelAct(prefs, 最終到達点);
}

ZOP_COMPONENT(SaveLevelScript)
ZOP_STATIC(SaveLevelScript, Continue)
ZOP_STATIC(SaveLevelScript, 最終到達点)
