/*
 * Copies the OS::And2 flag at start, and a press then loads "ContinueAds" if it is set, otherwise
 * "Continue".
 */
#include "game/frame/タイトルからコンテニューがめん.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/frame/OS.h"

void タイトルからコンテニューがめん::start() { ads = OS::And2; }
void タイトルからコンテニューがめん::StringArgFunction() { world().scenes().load(ads ? "ContinueAds" : "Continue"); }

ZOP_COMPONENT(タイトルからコンテニューがめん)
