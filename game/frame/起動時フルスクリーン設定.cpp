/*
 * Gathers the desktop size and the stored settings, then makes one setResolution call from them.
 */
#include "game/frame/起動時フルスクリーン設定.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/画面解像度設定.h"

using namespace zop;

void 起動時フルスクリーン設定::start() {
  Display* d = world().services().display;
  if (d) {
    PixelSize now = d->desktopResolution();
    ScreenWidth = now.width;
    ScreenHeight = now.height;
  }
  auto& prefs = world().prefs();
  full = savekeys::fullScreen(prefs);
  Asp = savekeys::screenPreset(prefs);
  // OS::And forces full screen whatever is stored.
  bool fullScreen = full != 0 || OS::And;
  // Placed after the reads, so full and Asp are filled even without a display.
  if (!d) return;
  ResolutionPreset p = resolutionPreset(Asp);
  // Under OS::And preset 0 gives the desktop size, not 800 by 600; preset 4 has no width and takes
  // the same path.
  bool usePreset = p.width > 0 && !(Asp == 0 && OS::And);
  if (usePreset) d->setResolution(p.width, p.height, fullScreen);
  else d->setResolution(ScreenWidth, ScreenHeight, fullScreen);
}

ZOP_COMPONENT(起動時フルスクリーン設定)
