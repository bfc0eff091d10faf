#pragma once
// The desktop: a window with a renderer, the event pump and the frame pacing. A session can
// also be driven a frame at a time (the window smoke test does).
#include <iosfwd>
#include <memory>

#include "engine/render/SdlHandle.h"

union SDL_Event;

namespace zop {

class GameHost;
class RenderTarget;

class DesktopSession {
 public:
  explicit DesktopSession(GameHost& host);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Opens the window (the display's resolution and full-screen setting); false (logged) when
  /// there is no display to open it on.
  bool open();
  /// Handles pending events and runs one frame of `seconds` (measured time when negative,
  /// paced to the display's frame interval). False once the player closed the window.
  bool frame(double seconds = -1);
  void close();
  SDL_Window* window() const { return window_.get(); }

 private:
  void handle(const SDL_Event& ev);
  GameHost& host_;
  // Declared so they go in the order SDL needs: the target's textures, the renderer, the window.
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<RenderTarget> target_;
  unsigned long long last_ = 0;
  bool running_ = true;
  bool videoStarted_ = false;
};

/// Runs the game in a window until the player closes it; returns the exit status. With a
/// script (the headless runner's JSON lines) its lines play first, each step a frame of exactly
/// 1/60 s shown in the window, so a stage can be watched and captured as a replay plays it.
int runDesktop(GameHost& host, std::istream* script = nullptr);

}  // namespace zop
