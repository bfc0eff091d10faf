#pragma once
// A text element of the interface. The renderer draws it; the game sets what it says.
#include <string>

#include "engine/core/Reflect.h"

namespace zop {

class Text : public Component {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  int fontSize = 48;          ///< canvas units
  Color color{1, 1, 1, 1};
  Align align = Align::Center;
  bool outline = false;
  Color outlineColor{0, 0, 0, 1};

  void SetText(std::string t) { text = std::move(t); }

  static void reflect(Reflector<Text>& r) {
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("outline", &Text::outline)
        .field("outlineColor", &Text::outlineColor)
        .call("SetText", &Text::SetText);
  }
};

}  // namespace zop
