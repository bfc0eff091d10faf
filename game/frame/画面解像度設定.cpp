/*
 * Applies resolution and full-screen choices to the display at once and stores them. ScreenWidth
 * and ScreenHeight carry the size between handlers: start() fills them from the desktop, a fixed
 * preset replaces them, and ONOFF() reuses them with the new mode. Without a display service the
 * choices are still stored.
 */
#include "game/frame/画面解像度設定.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

ResolutionPreset resolutionPreset(int number) {
  switch (number) {
    case 0: return {800, 600};
    case 1: return {1280, 720};
    case 2: return {1920, 1080};
    case 3: return {960, 540};
    case 5: return {2160, 1080};
    case 6: return {2560, 1080};
    // The zero width is what makes the start-up component use the desktop size instead.
    default: return {0, 0};
  }
}

void 画面解像度設定::start() {
  full = savekeys::fullScreen(world().prefs());
  if (Display* d = world().services().display) {
    PixelSize now = d->desktopResolution();
    ScreenWidth = now.width;
    ScreenHeight = now.height;
  }
  if (full == 1) {
    // Shows the stored state without raising the toggle's change event; if that event is bound to
    // ONOFF(), raising it would flip the setting just loaded.
    if (Toggle* t = toggle.get()) t->setIsOnWithoutNotify(true);
    isOn = true;
  }
}

void 画面解像度設定::ONOFF() {
  if (isOn) {
    savekeys::setFullScreen(world().prefs(), 0);
    log("OFF");
  } else {
    savekeys::setFullScreen(world().prefs(), 1);
    log("ON");
  }
  // Flipped before the display call, which must receive the new mode; the branches above test the
  // old one.
  isOn = !isOn;
  if (Display* d = world().services().display) d->setResolution(ScreenWidth, ScreenHeight, isOn);
}

void 画面解像度設定::preset(int number, int width, int height, const char* line) {
  if (Display* d = world().services().display) d->setResolution(width, height, isOn);
  savekeys::setScreenPreset(world().prefs(), number);
  log(line);
  // Preset 4 passes in these two fields themselves, so there is nothing to copy back.
  if (number != 4) {
    ScreenWidth = width;
    ScreenHeight = height;
  }
}

void 画面解像度設定::Change4_3() { preset(0, 800, 600, "800*600"); }
void 画面解像度設定::Change16_9() { preset(1, 1280, 720, "1280*720"); }
void 画面解像度設定::Change16_9_H() { preset(2, 1920, 1080, "1920*1080"); }
void 画面解像度設定::Change16_9_L() { preset(3, 960, 540, "960*540"); }
void 画面解像度設定::ChangeSetComputerScreen() { preset(4, ScreenWidth, ScreenHeight, "ChangeSetComputerScreen"); }
void 画面解像度設定::Change2_1() { preset(5, 2160, 1080, "2160*1080"); }
void 画面解像度設定::Change21_9() { preset(6, 2560, 1080, "2560*1080"); }

ZOP_COMPONENT(画面解像度設定)
