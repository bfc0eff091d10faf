#pragma once
// Draws UTF-8 text (Japanese included) with the CJK font that fontconfig finds. Rendered texts
// are kept as textures on their target, white, and tinted when drawn, so a colour change costs
// nothing; a change of words renders once.
#include <string>
#include <string_view>

#include <SDL2/SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/platform/Display.h"

namespace zop {

class RenderTarget;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLook {
  std::string_view text;
  int pixelSize = 32;
  Color color{1, 1, 1, 1};
  int outlinePx = 0;  ///< 0: none
  Color outlineColor{0, 0, 0, 1};
  int wrapPx = 0;     ///< 0: break lines only at line feeds
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
};

class TextPainter {
 public:
  /// The font file and face index in use, or "" when no usable font was found (logged once).
  static std::string fontDescription();
  /// Draws `look` aligned inside `box` (window pixels, y down). A box of no width or height
  /// is a point to align around.
  static void draw(RenderTarget& target, const TextLook& look, const SDL_FRect& box);
  /// The size in pixels the text would take (0, 0 without a font).
  static Vec2 measure(RenderTarget& target, const TextLook& look);
  /// What of `text` an area of `room` pixels can show at `pixelSize` (wrapped at `wrapPx`,
  /// 0: not wrapped): lines past the bottom and characters past the right edge are left out,
  /// cut between whole UTF-8 characters. Every text is bounded so, whatever a file held.
  static std::string visiblePart(std::string_view text, int pixelSize, int wrapPx, PixelSize room);
};

}  // namespace zop
