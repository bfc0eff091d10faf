/*
 * Wraps an SDL renderer with the textures made for it and can save the picture as a PNG. Atlas
 * textures stay until the target goes, while keyed ones carry the number of the frame that last
 * used them and are swept in beginFrame. A target from inMemory also owns its renderer and the
 * surface beneath it; one given a renderer leaves that to the caller.
 */
#include "engine/render/RenderTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Atlas.h"

namespace zop {

RenderTarget::RenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderTarget::~RenderTarget() {
  // Order matters: destroying a renderer frees its textures too, so they go before it, and the
  // surface goes last because the software renderer draws into it.
  for (auto& [a, t] : atlases_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, c] : keyed_) SDL_DestroyTexture(c.texture);
  if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<RenderTarget> RenderTarget::inMemory(PixelSize size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    logParts("cannot make a ", size.width, "x", size.height, " image to draw into: ", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    logParts("cannot draw into an image: ", SDL_GetError());
    // No target owns the surface yet, so it is freed by hand.
    SDL_FreeSurface(s);
    return nullptr;
  }
  auto t = std::make_unique<RenderTarget>(r);
  t->surface_ = s;
  t->owned_ = true;
  return t;
}

PixelSize RenderTarget::size() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

SDL_Texture* RenderTarget::texture(const Atlas& atlas) {
  auto it = atlases_.find(&atlas);
  if (it != atlases_.end()) return it->second;
  SDL_Texture* t = nullptr;
  if (SDL_Surface* s = atlas.surface()) {
    t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) logParts("atlas ", atlas.name, ": cannot make a texture: ", SDL_GetError());
    else {
      // Pixel art stays crisp at any scale.
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
  }
  // A failure is stored as nullptr too, so it is neither retried nor logged again each frame.
  atlases_[&atlas] = t;
  return t;
}

RenderTarget::Cached* RenderTarget::cached(const std::string& key) {
  auto it = keyed_.find(key);
  if (it == keyed_.end()) return nullptr;
  // Looking a texture up counts as using it and puts off its removal.
  it->second.used = frame_;
  return &it->second;
}

RenderTarget::Cached& RenderTarget::keep(const std::string& key, SDL_Texture* texture, int w, int h) {
  Cached& c = keyed_[key];
  // Keeping the same texture again only refreshes its size and age; a different one replaces and
  // destroys the old.
  if (c.texture && c.texture != texture) SDL_DestroyTexture(c.texture);
  c = {texture, w, h, frame_};
  return c;
}

void RenderTarget::beginFrame() {
  ++frame_;
  // Texts change (timers, scores): drop what has not been drawn for two seconds.
  if (frame_ % 60 != 0) return;
  for (auto it = keyed_.begin(); it != keyed_.end();) {
    // Sweeps come every 60th frame: a texture last used in frame 60 survives the sweep at 180, its
    // age being exactly 120, and goes at 240.
    if (frame_ - it->second.used > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = keyed_.erase(it);
    } else {
      ++it;
    }
  }
}

bool RenderTarget::savePng(const std::filesystem::path& file) {
  PixelSize s = size();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) {
    logParts("screenshot: ", SDL_GetError());
    return false;
  }
  // Reads what has been drawn so far, so it must come before the frame is presented.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) logParts("screenshot: cannot read the picture: ", SDL_GetError());
  if (ok) {
    // A captured frame is opaque, whatever alpha the drawing left behind.
    auto* px = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) logParts("screenshot: cannot write ", file.string(), ": ", IMG_GetError());
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace zop
