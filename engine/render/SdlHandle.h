#pragma once
// Owning pointers for SDL objects. The deleters are defined out of line, so a header that keeps
// one needs only these forward declarations, not SDL itself.
#include <memory>

struct SDL_Renderer;
struct SDL_RWops;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zop {

struct SdlFree {
  void operator()(SDL_Renderer* r) const;
  void operator()(SDL_RWops* rw) const;
  void operator()(SDL_Surface* s) const;
  void operator()(SDL_Texture* t) const;
  void operator()(SDL_Window* w) const;
};

using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlFree>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlFree>;

}  // namespace zop
