/*
 * The routine's timer, a press seen by update and a direct call all end in go, which picks the
 * screen by OS::And2.
 */
#include "game/frame/CallContinue.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frame/OS.h"

void CallContinue::start() {
  if (old) startRoutine(waitThenGo());
}

zop::Routine CallContinue::waitThenGo() {
  co_await zop::seconds(19);
  go();
}

void CallContinue::update() {
  if (old && (world().input().pointerPressed() || world().input().pressed("Set"))) go();
}

void CallContinue::Callcontinuescreen() { go(); }

void CallContinue::go() {
  if (gone_) return;
  // Set before the load, so a press followed by the timer running out asks for only one load.
  gone_ = true;
  world().scenes().load(OS::And2 ? "GameoverContinueAds" : "GameoverContinue");
}

ZOP_COMPONENT(CallContinue)
