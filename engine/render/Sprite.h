#pragma once
// Draws one frame of an atlas at its entity: 16 pixels per world unit unless the atlas says
// otherwise, pivot from the frame, tinted by the material colour. A negative scale mirrors it.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/SpriteRef.h"

namespace zop {

class Sprite : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};   ///< material colour: tint and alpha
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayer = "Default";
  int order = 0;             ///< within the sorting layer, higher in front
  bool tiled = false;        ///< repeat the frame at its own size over the scaled area (no stretching)

  /// Sets the frame by "atlas/frame"; false (frame unchanged, logged) when there is none.
  bool setSprite(std::string_view name);
  void SetColor(float r, float g, float b, float a) { color = {r, g, b, a}; }
  void SetAlpha(float a) { color.a = a; }
  void SetSortingLayer(std::string name) { sortingLayer = std::move(name); }
  void SetOrder(int o) { order = o; }

  /// The world-space box the sprite covers (rotation included); false when it has no frame.
  bool bounds(Vec2& min, Vec2& max) const;

  static void reflect(Reflector<Sprite>& r) {
    r.field("sprite", &Sprite::sprite)
        .field("color", &Sprite::color)
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY)
        .field("sortingLayer", &Sprite::sortingLayer)
        .field("order", &Sprite::order)
        .field("tiled", &Sprite::tiled)
        .call("SetAlpha", &Sprite::SetAlpha)
        .call("SetSortingLayer", &Sprite::SetSortingLayer)
        .call("SetOrder", &Sprite::SetOrder);
  }

 private:
  friend class Renderer;
  uint64_t sequence_ = 0;     // creation order breaks sorting ties
  uint64_t seenFrame_ = 0;    // last frame a camera drew it
  bool wasSeen_ = false;
  bool hooked_ = false;       // its entity has visibility hooks
  uint32_t slot_ = UINT32_MAX;
  std::string layerName_;     // sortingLayer as last resolved
  int layerIndex_ = 0;
};

}  // namespace zop
