/*
 * Keeps the screen settings as plain values and applies them to SDL's window and renderer while
 * these are attached. Reads ask SDL first and fall back to the stored sizes when it has no usable
 * answer.
 */
#include "engine/platform/Display.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace zop {

PixelSize Display::resolution() const {
  // The renderer is asked before the window because on high-density displays its output can have
  // more pixels than the window's nominal size.
  if (renderer_) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) return {w, h};
  }
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) return {w, h};
  }
  return size_;
}

PixelSize Display::desktopResolution() const {
  if (window_) {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the window's display, so the first one is used.
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) return {mode.w, mode.h};
  }
  return desktop_;
}

bool Display::setResolution(int width, int height, bool fullScreen) {
  if (width < 160 || height < 90 || width > 16384 || height > 16384) {
    logParts("resolution ", width, "x", height, " refused: it must lie within 160x90 and 16384x16384");
    return false;
  }
  size_ = {width, height};
  fullScreen_ = fullScreen;
  if (window_) {
    // Full screen keeps the display's mode and scales the game's picture to it.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      logParts("cannot switch full screen: ", SDL_GetError());
    if (!fullScreen) {
      SDL_SetWindowSize(window_, width, height);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  return true;
}

void Display::setVSyncCount(int count) {
  // Negative counts become 0. Counts above 1 are kept for vSyncCount, but SDL is told only on or
  // off.
  vSync_ = count < 0 ? 0 : count;
  if (renderer_ && SDL_RenderSetVSync(renderer_, vSync_ > 0 ? 1 : 0) != 0)
    logParts("cannot change vertical sync: ", SDL_GetError());
}

double Display::frameInterval() const {
  // The game's per-frame motions assume 60 frames a second at most.
  const double fastest = 1.0 / 60.0;
  // A target of 30 gives 1/30 s; -1, 0 and 144 all give 1/60 s.
  if (targetFps_ <= 0 || targetFps_ >= 60) return fastest;
  return 1.0 / targetFps_;
}

void Display::attach(SDL_Window* window, SDL_Renderer* renderer) {
  window_ = window;
  renderer_ = renderer;
  // Applies the setting chosen before this renderer existed.
  if (renderer_) setVSyncCount(vSync_);
}

}  // namespace zop
