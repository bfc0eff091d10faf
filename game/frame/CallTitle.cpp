/*
 * Leaves the scene through go, reached from the timer or from a press, whichever comes first. The
 * saved clear level then decides which title is loaded.
 */
#include "game/frame/CallTitle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CallTitle::start() { startRoutine(waitThenGo()); }

Routine CallTitle::waitThenGo() {
  co_await seconds(19);
  go();
}

void CallTitle::update() {
  // Keyboard and pad players skip with Set, as a tap does.
  if (world().input().pointerPressed() || world().input().pressed("Set")) go();
}

void CallTitle::go() {
  if (gone_) return;
  // Set before the load, so a press just ahead of the timer's end does not load twice.
  gone_ = true;
  int cleared = savekeys::clearLevel(world().prefs());
  world().scenes().load(cleared == 2 || cleared == 3 ? "ClearedTitle" : "Title");
}

ZOP_COMPONENT(CallTitle)
ZOP_COMPONENT(CallTitle2)
