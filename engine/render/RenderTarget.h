#pragma once
// Something to draw into: a window's renderer or an image in memory (screenshots taken without a
// window, benchmarks). It keeps the textures made for it: atlases, and rendered texts by key.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/platform/Display.h"
#include "engine/render/SdlHandle.h"

namespace zop {

class Atlas;

class RenderTarget {
 public:
  /// Draws through `renderer`, which the caller keeps.
  explicit RenderTarget(SDL_Renderer* renderer);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  /// An image of `size` in memory with a software renderer; nullptr (logged) when SDL cannot.
  static std::unique_ptr<RenderTarget> inMemory(PixelSize size);

  SDL_Renderer* sdl() const { return renderer_; }
  PixelSize size() const;
  /// The atlas's texture, made on first use; nullptr when its image cannot be read.
  SDL_Texture* texture(const Atlas& atlas);

  struct Cached {
    TexturePtr texture;
    int w = 0, h = 0;
    uint64_t used = 0;
  };
  /// A texture kept under `key` (rendered texts), or nullptr.
  Cached* cached(const std::string& key);
  /// Keeps `texture` under `key`; the target destroys it.
  Cached& keep(const std::string& key, TexturePtr texture, int w, int h);
  /// Marks the start of a frame and lets go of keyed textures unused for a while.
  void beginFrame();
  uint64_t frame() const { return frame_; }

  /// Writes what has been drawn to a PNG file. True only when the whole picture is on disk;
  /// otherwise false (logged) and no partial file is left behind.
  [[nodiscard]] bool savePng(const std::filesystem::path& file);

 private:
  // Declared so they go in the order SDL needs: the textures before the renderer they were
  // made for, and an in-memory renderer before the surface it draws into.
  SurfacePtr surface_;         // for in-memory targets
  RendererPtr ownedRenderer_;  // for in-memory targets; a window's renderer is the caller's
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const Atlas*, TexturePtr> atlases_;
  std::unordered_map<std::string, Cached> keyed_;
  uint64_t frame_ = 0;
};

}  // namespace zop
