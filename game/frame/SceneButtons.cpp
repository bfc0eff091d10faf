/*
 * Both scenes loaded here are listed as non-story in StoryScenes.cpp, so visiting them does not
 * replace the continue point.
 */
#include "game/frame/SceneButtons.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void CallManualScript::StringArgFunction() { world().scenes().load("Manual"); }
void CallSettingsScript::StringArgFunction() { world().scenes().load("Settings"); }

ZOP_COMPONENT(CallManualScript)
ZOP_COMPONENT(CallSettingsScript)
