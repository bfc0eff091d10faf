#pragma once
// Where an interface element sits inside its parent's rectangle, in canvas units. Anchors are
// points of the parent (0..1 from its bottom-left); when both anchors meet, `size` is the size
// and `position` moves the pivot from the anchor; when they differ, the element stretches
// between them and `size` is added to that span.
#include "engine/core/Reflect.h"

namespace zop {

struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< canvas units, bottom-left corner
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  bool operator==(const CanvasRect&) const = default;
};

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};

  void SetWidth(float w) { size.x = w; }
  void SetHeight(float h) { size.y = h; }

  /// This element's rectangle inside `parent`.
  CanvasRect place(const CanvasRect& parent) const;
  /// The rectangle of any entity under a canvas: by its Rect, or (with none) a point at its
  /// local position from the parent's centre.
  static CanvasRect placeEntity(const Entity& e, const CanvasRect& parent);

  static void reflect(Reflector<UiRect>& r) {
    r.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size)
        .call("SetWidth", &UiRect::SetWidth)
        .call("SetHeight", &UiRect::SetHeight);
  }
};

}  // namespace zop
