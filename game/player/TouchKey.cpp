/*
 * Checks new touches against the key's rectangle on each update, and fires at most once a frame
 * however many fingers or pointer presses land on it.
 */
#include "game/player/TouchKey.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/CanvasScaler.h"

using namespace zop;

void TouchKey::update() {
  if (!interactable) return;
  const Display* display = world().services().display;
  if (!display) return;
  PixelSize px = display->resolution();
  // Touches arrive in pixels while the rectangle is in canvas units: at scale 2, a touch at x =
  // 400 is tested at 200.
  float s = CanvasScaler::scale({static_cast<float>(px.width), static_cast<float>(px.height)});
  for (const Touch& t : world().input().touches())
    if (t.began && rect().contains(t.position / s)) press();
}

void TouchKey::press() {
  uint64_t frame = world().time().frameCount();
  if (frame == pressedFrame_) return;
  pressedFrame_ = frame;
  fire();
}

ZOP_COMPONENT(TouchKey)
