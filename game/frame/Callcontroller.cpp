/*
 * Adds up frame time in two timers, one for elapsed or idle time and one for held input, and
 * leaves when an enabled condition is met.
 */
#include "game/frame/Callcontroller.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

void Callcontroller::update() {
  if (left_) return;
  const float dt = world().time().deltaTime();
  timer += dt;
  const auto& input = world().input();
  if (input.anyKey() || input.touchCount() > 0) {
    // The forced and idle modes share this timer, so input restarts it only when idle mode is on.
    if (無操作時間遷移) timer = 0;
    長押しtimer += dt;
    長押し = true;
  } else {
    // A release clears the count, so with a limit of 2 two presses of 1.5 s do not add up.
    長押しtimer = 0;
    長押し = false;
  }
  if ((無操作時間遷移 && timer >= 無操作時間遷移までの時間) || (強制時間遷移 && timer >= 強制時間遷移までの時間) ||
      (タッチ遷移 && 長押しtimer >= 長押し判別時間))
    leave();
}

void Callcontroller::leave() {
  left_ = true;
  world().scenes().load(タイトルに遷移 ? "Title" : 遷移先scene名);
}

ZOP_COMPONENT(Callcontroller)
ZOP_STATIC(Callcontroller, 長押し)
