/*
 * Joins the label once in start(), then writes UI to the text element every frame, so a later
 * change to UI is shown too.
 */
#include "game/frame/versionHyouzi.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frame/OS.h"
#include "game/frame/SceneText.h"

void versionHyouzi::start() { UI = Btext + OS::Ver + Atext; }
void versionHyouzi::update() { showText(entity(), UI); }

ZOP_COMPONENT(versionHyouzi)
