/*
 * Runs the game in an SDL window: it opens the display, feeds SDL events to the interface and the
 * host, and paces the frames. runDesktop opens a DesktopSession, plays the script if there is one,
 * then calls frame() until it returns false, and finally shuts the host down and closes the
 * window. A script's steps go through the same session.frame() as normal play, while its other
 * lines go to a HeadlessDriver on the same host. An error the game cannot recover from arrives as
 * host.failure(), which ends the loop and turns the exit status to 1.
 */
#include "app/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <iostream>
#include <istream>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Interface.h"

namespace zop {

DesktopSession::DesktopSession(GameHost& host) : host_(host) {}
DesktopSession::~DesktopSession() { close(); }

bool DesktopSession::open() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logParts("cannot open the display: ", SDL_GetError());
    return false;
  }
  // Set once SDL has started, so that close() on the failure paths below gives the subsystems
  // back, and leaves them alone when the start itself failed.
  videoStarted_ = true;
  Display& display = host_.display();
  PixelSize size = display.resolution();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (display.fullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow("ゾップの冒険", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (!window_) {
    logParts("cannot open a window: ", SDL_GetError());
    close();
    return false;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (display.vSyncCount() > 0) rflags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rflags));
  // The software fallback is created without vertical sync; frame() still holds the pace with its
  // own delay.
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    logParts("cannot draw in the window: ", SDL_GetError());
    close();
    return false;
  }
  target_ = std::make_unique<RenderTarget>(renderer_.get());
  // The display, and the renderer on the next line, get raw pointers to objects this session owns,
  // so close() must take them back before it destroys them.
  display.attach(window_.get(), renderer_.get());
  host_.renderer().setTarget(target_.get());
  // Text entry (and an input method's window) only while an input field is being edited.
  SDL_StopTextInput();
  host_.ui().setTextEntryHandler([](bool on, int x, int y, int w, int h) {
    if (!on) {
      SDL_StopTextInput();
      return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  });
  // Timing starts after the window is made, so the first measured frame does not include the time
  // spent opening it.
  last_ = SDL_GetPerformanceCounter();
  running_ = true;
  return true;
}

// The interface takes its navigation keys first, then the event goes on to the host's listeners
// whether or not the interface used it.
void DesktopSession::handle(const SDL_Event& ev) {
  if (ev.type == SDL_QUIT) running_ = false;
  Interface& ui = host_.ui();
  if (ev.type == SDL_KEYDOWN) {
    const bool repeat = ev.key.repeat != 0;
    switch (ev.key.keysym.sym) {
      case SDLK_BACKSPACE: ui.key(UiKey::Backspace); break;
      case SDLK_RETURN:
      // A held Enter or Escape acts once, while Backspace, Tab and the arrows follow the
      // keyboard's repeat.
      case SDLK_KP_ENTER: if (!repeat) ui.key(UiKey::Submit); break;
      case SDLK_ESCAPE: if (!repeat) ui.key(UiKey::Cancel); break;
      case SDLK_TAB: ui.key(UiKey::Tab); break;
      case SDLK_UP: ui.key(UiKey::Up); break;
      case SDLK_DOWN: ui.key(UiKey::Down); break;
      case SDLK_LEFT: ui.key(UiKey::Left); break;
      case SDLK_RIGHT: ui.key(UiKey::Right); break;
      default: break;
    }
  } else if (ev.type == SDL_TEXTEDITING) {
    ui.setComposition(ev.edit.text);
  } else if (ev.type == SDL_TEXTINPUT) {
    // Committed text ends the composition, so the preview is cleared here; the text itself travels
    // on with the event through dispatchEvent.
    ui.setComposition({});
  }
  host_.dispatchEvent(&ev);
}

bool DesktopSession::frame(double seconds) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev);
  // A quit found among the events returns before another game frame runs.
  if (!running_) return false;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - last_) / static_cast<double>(freq);
  if (seconds < 0) {
    // Frames are capped at 60 per second: the game's per-frame motions assume it.
    const double interval = host_.display().frameInterval();
    if (dt < interval) {
      // The cast drops the part of a millisecond: with an interval of 1/60 s and 4 ms gone, 12.67
      // becomes a delay of 12. The clock is then read again, so the game gets the time that really
      // passed.
      SDL_Delay(static_cast<Uint32>((interval - dt) * 1000.0));
      now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last_) / static_cast<double>(freq);
    }
    seconds = dt;
  }
  // Kept up to date for frames of a given length too; otherwise the first measured frame after a
  // script would span the whole script.
  last_ = now;
  host_.frame(seconds);
  if (!host_.failure().empty()) running_ = false;
  return running_;
}

// Runs from a failed open(), from runDesktop and again from the destructor; a repeat finds null
// handles and a false flag and does nothing. The host is detached only if target_ exists, since
// open() attaches it only after making the target.
void DesktopSession::close() {
  if (target_) {
    host_.renderer().setTarget(nullptr);
    host_.ui().setTextEntryHandler({});
    host_.display().attach(nullptr, nullptr);
    target_.reset();
  }
  renderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

namespace {

// Plays a script in the window: steps become paced frames, everything else goes to the runner.
bool playScript(DesktopSession& session, GameHost& host, std::istream& script) {
  // Whatever the driver writes is collected here and dropped when the script ends.
  std::ostringstream answers;
  HeadlessDriver driver(host, answers);
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json cmd;
    try {
      cmd = nlohmann::json::parse(line);
      // The same ranges as headless: a step out of range ends the script with its line.
      const long long frames = cmd.value("do", "") == "step" ? HeadlessDriver::stepFrames(cmd) : -1;
      // -1 marks a command other than a step. A step of 0 frames is valid and simply runs none.
      if (frames < 0) {
        driver.execute(cmd);
        if (driver.quitRequested()) return false;
        continue;
      }
      for (long long i = 0; i < frames; ++i) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!session.frame(HeadlessDriver::kFrameTime)) return false;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        // Only the rest of the frame is waited out: 5 ms spent leaves 11.67, cut to 11. The game
        // still advances by kFrameTime, however long the frame took.
        if (spent < HeadlessDriver::kFrameTime) SDL_Delay(static_cast<Uint32>((HeadlessDriver::kFrameTime - spent) * 1000));
      }
    } catch (const std::exception& e) {
      logParts("script line ", number, ": ", e.what());
      // A bad line ends the script but not the game, which goes on under the player's control.
      return true;
    }
  }
  return true;
}

}  // namespace

int runDesktop(GameHost& host, std::istream* script) {
  DesktopSession session(host);
  if (!session.open()) return 1;
  // Closing the window or a quit command during the script makes this false, so the normal loop
  // never starts.
  bool going = !script || playScript(session, host, *script);
  while (going && session.frame()) {
  }
  // Saving comes first, and the session closes before SDL_Quit because its renderer and window
  // need SDL still running.
  host.shutdown();
  session.close();
  SDL_Quit();
  if (!host.failure().empty()) {
    std::cerr << "zop: " << host.failure() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zop
