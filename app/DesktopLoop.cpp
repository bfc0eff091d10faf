#include "app/DesktopLoop.h"

#include <SDL2/SDL.h>

#include "app/GameHost.h"
#include "engine/core/Log.h"

namespace zop {

int runDesktop(GameHost& host) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logParts("cannot open the display: ", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("ゾップの冒険", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    logParts("cannot open a window: ", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      host.dispatchEvent(&ev);
    }

    // Frames are capped at 60 per second: the game's per-frame motions assume it.
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(freq);
    if (dt < Time::kMinFrameTime) {
      SDL_Delay(static_cast<Uint32>((Time::kMinFrameTime - dt) * 1000.0));
      now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / static_cast<double>(freq);
    }
    last = now;
    host.frame(dt);

    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 24, 28, 48, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
  }
  host.shutdown();
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace zop
