#pragma once
// A text element. Under a canvas it is laid out by its Rect (or sits at its position); elsewhere
// it is a world-space text, drawn among the sprites by its sorting layer and order, fontSize / 50
// world units tall. The game sets what it says.
#include <string>

#include "engine/core/Reflect.h"

namespace zop {

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  std::string text;
  int fontSize = 48;          ///< canvas units
  Color color{1, 1, 1, 1};
  Align align = Align::Center;
  bool outline = false;
  Color outlineColor{0, 0, 0, 1};
  int outlineWidth = 3;       ///< canvas units
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;           ///< break lines to fit the width of its Rect
  std::string sortingLayer = "Default";  ///< world-space texts only
  int order = 0;

  void SetText(std::string t) { text = std::move(t); }

  static void reflect(Reflector<Text>& r) {
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("outline", &Text::outline)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth)
        .field("verticalAlign", &Text::verticalAlign)
        .field("wrap", &Text::wrap)
        .field("sortingLayer", &Text::sortingLayer)
        .field("order", &Text::order)
        .call("SetText", &Text::SetText);
  }

 private:
  friend class Renderer;
  uint64_t sequence_ = 0;
  uint32_t slot_ = UINT32_MAX;
};

}  // namespace zop
