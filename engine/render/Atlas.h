#pragma once
// Sprite atlases: a PNG made by the art tool and its frame index (art/<name>.json). The index is
// all that headless runs need (sizes, pivots); the image is read only when something draws.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/StringHash.h"
#include "engine/render/SdlHandle.h"

namespace zop {

class AssetStore;

struct SpriteFrame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  ///< pixels in the atlas image
  Vec2 pivot{0.5f, 0.5f};           ///< 0..1 from the frame's bottom-left
  int border[4] = {0, 0, 0, 0};     ///< left, bottom, right, top pixels kept unscaled when sliced
  bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
  /// Every pixel fully opaque (known once the image is read): drawn without blending.
  mutable bool opaque = false;
};

class Atlas {
 public:
  std::string name;
  std::string imagePath;  ///< absolute path of the PNG
  int width = 0, height = 0;
  float pixelsPerUnit = 16;

  const SpriteFrame* frame(std::string_view frameName) const;
  /// The frame named by the number `id` (tilesets name their tiles 1, 2, ...), or nullptr.
  const SpriteFrame* tile(int id) const {
    return id > 0 && static_cast<size_t>(id) < tiles_.size() ? tiles_[static_cast<size_t>(id)] : nullptr;
  }
  const std::vector<SpriteFrame>& frames() const { return frames_; }
  /// The decoded image (RGBA), loaded on first use; nullptr (logged once) when unreadable.
  SDL_Surface* surface() const;

  ~Atlas();
  /// Reads an index document; throws LoadError naming `where` when it is malformed.
  static std::unique_ptr<Atlas> fromIndex(const std::string& text, const std::string& where, const std::string& dir);

 private:
  std::vector<SpriteFrame> frames_;
  std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> byName_;
  std::vector<const SpriteFrame*> tiles_;
  mutable SurfacePtr surface_;
  mutable bool surfaceTried_ = false;
  mutable std::mutex surfaceMutex_;
};

/// Atlases by name, read once per process from the asset roots. Safe from any thread, since
/// scene files may be compiled on a loader thread.
class AtlasCache {
 public:
  static AtlasCache& instance();
  /// The atlas `name` from art/<name>.json under the store's roots; nullptr when there is none.
  /// A malformed index throws LoadError.
  const Atlas* find(const AssetStore& assets, std::string_view name);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Atlas>> byPath_;
};

}  // namespace zop
