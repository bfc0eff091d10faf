#include "engine/render/RenderTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Atlas.h"

namespace zop {

RenderTarget::RenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderTarget::~RenderTarget() = default;

std::unique_ptr<RenderTarget> RenderTarget::inMemory(PixelSize size) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) {
    logParts("cannot make a ", size.width, "x", size.height, " image to draw into: ", SDL_GetError());
    return nullptr;
  }
  RendererPtr r(SDL_CreateSoftwareRenderer(s.get()));
  if (!r) {
    logParts("cannot draw into an image: ", SDL_GetError());
    return nullptr;
  }
  auto t = std::make_unique<RenderTarget>(r.get());
  t->surface_ = std::move(s);
  t->ownedRenderer_ = std::move(r);
  return t;
}

PixelSize RenderTarget::size() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

SDL_Texture* RenderTarget::texture(const Atlas& atlas) {
  auto it = atlases_.find(&atlas);
  if (it != atlases_.end()) return it->second.get();
  TexturePtr t;
  if (SDL_Surface* s = atlas.surface()) {
    t.reset(SDL_CreateTextureFromSurface(renderer_, s));
    if (!t) logParts("atlas ", atlas.name, ": cannot make a texture: ", SDL_GetError());
    else {
      // Pixel art stays crisp at any scale.
      SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    }
  }
  return (atlases_[&atlas] = std::move(t)).get();
}

RenderTarget::Cached* RenderTarget::cached(const std::string& key) {
  auto it = keyed_.find(key);
  if (it == keyed_.end()) return nullptr;
  // Looking a texture up counts as using it and puts off its removal.
  it->second.used = frame_;
  return &it->second;
}

RenderTarget::Cached& RenderTarget::keep(const std::string& key, TexturePtr texture, int w, int h) {
  Cached& c = keyed_[key];
  c = {std::move(texture), w, h, frame_};
  return c;
}

void RenderTarget::beginFrame() {
  ++frame_;
  // Texts change (timers, scores): drop what has not been drawn for two seconds.
  if (frame_ % 60 != 0) return;
  for (auto it = keyed_.begin(); it != keyed_.end();) {
    if (frame_ - it->second.used > 120) {
      it = keyed_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// The PNG made in memory first, so a short write (a full disk) is seen rather than trusted.
std::vector<Uint8> encodePng(SDL_Surface* shot) {
  // A picture that does not compress at all is its pixels, a byte a row and a little framing.
  const size_t room = static_cast<size_t>(shot->h) * (static_cast<size_t>(shot->w) * 4 + 1) * 101 / 100 + 65536;
  std::vector<Uint8> png(room);
  RWopsPtr out(SDL_RWFromMem(png.data(), static_cast<int>(png.size())));
  if (!out) return {};
  const bool ok = IMG_SavePNG_RW(shot, out.get(), 0) == 0;
  const Sint64 used = SDL_RWtell(out.get());
  out.reset();
  png.resize(ok && used > 0 ? static_cast<size_t>(used) : 0);
  return png;
}

bool writeFile(const std::filesystem::path& file, const std::vector<Uint8>& bytes) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == bytes.size() && !ec;
}

}  // namespace

bool RenderTarget::savePng(const std::filesystem::path& file) {
  PixelSize s = size();
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!shot) {
    logParts("screenshot: ", SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) logParts("screenshot: cannot read the picture: ", SDL_GetError());
  std::vector<Uint8> png;
  if (ok) {
    // A captured frame is opaque, whatever alpha the drawing left behind.
    auto* px = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    png = encodePng(shot.get());
    ok = !png.empty();
    if (!ok) logParts("screenshot: cannot make the picture: ", IMG_GetError());
  }
  shot.reset();
  if (!ok) return false;
  errno = 0;
  if (writeFile(file, png)) return true;
  const int why = errno;
  logParts("screenshot: cannot write ", file.string(), why ? ": " + std::generic_category().message(why) : std::string());
  // Leave no half picture behind; a device or a folder of that name is not ours to remove.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
  return false;
}

}  // namespace zop
