#pragma once
// The game's view of the screen: the window's resolution and full-screen mode, the display's
// own resolution, vertical sync and the target frame rate. Without a window (headless, tests)
// it keeps the same settings as plain values, so the game behaves the same.
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

namespace zop {

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

class Display {
 public:
  static constexpr PixelSize kDefaultWindow{1280, 720};
  static constexpr PixelSize kDefaultDesktop{1920, 1080};

  /// The size the game draws at, in pixels (the window's drawable area).
  PixelSize resolution() const;
  /// The display's own mode (what "current resolution" of the machine means).
  PixelSize desktopResolution() const;
  bool fullScreen() const { return fullScreen_; }
  /// Resizes the window and switches full screen; sizes below 160 x 90 or above 16384 are
  /// refused (logged, nothing changes). Returns whether it was applied.
  bool setResolution(int width, int height, bool fullScreen);
  /// 0: vertical sync off; 1 or more: on.
  int vSyncCount() const { return vSync_; }
  void setVSyncCount(int count);
  /// Frames per second the loop aims at; 60 at most, and -1 (the default) means 60.
  int targetFrameRate() const { return targetFps_; }
  void setTargetFrameRate(int fps) { targetFps_ = fps; }
  /// Real seconds the desktop loop leaves between frames.
  double frameInterval() const;

  /// Joins a real window (desktop); nullptr leaves it (the window is closing).
  void attach(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Window* window() const { return window_; }
  /// Headless: what the machine's display pretends to be.
  void setDesktopResolution(PixelSize s) { desktop_ = s; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  PixelSize size_ = kDefaultWindow, desktop_ = kDefaultDesktop;
  bool fullScreen_ = false;
  int vSync_ = 1;
  int targetFps_ = -1;
};

}  // namespace zop
