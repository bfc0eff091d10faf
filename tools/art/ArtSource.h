#pragma once
// Pixel art written as text. A palette maps characters to colours ('.' is always clear); an
// atlas source lists frames as grids of those characters:
//
//   frame idle0 pivot 0.5 0          a frame; pivot from its bottom-left, 0..1
//   ..kk..
//   .kwwk.                           rows of equal length, top row first
//
//   frame idle1 from idle0 shift 0 1 a copy of another frame, moved down a pixel
//   row 5 .k..k.                     then rows replaced by number (0 is the top)
//
//   frame logo font 16 ramp w y o    lettering: the next line's text set in the game's font at
//   ゾップの冒険                       16 pixels, without smoothing, so it is pixels like the rest
//
// Other options on a frame line: "mirror" (flip left to right), "ramp C1 C2 ..." (recolour the
// drawing in bands from top to bottom), "outline C" (a one-pixel ring of colour C around the
// drawing), "shadow C" (a copy one pixel down and right behind it), "border L B R T" (pixels
// kept whole when the frame is stretched as a panel), "scale N" (each pixel N by N).
// "colors" ... "end" adds colours for one file only. Lines starting with '#' are comments.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zop::art {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct Frame {
  std::string name;
  int w = 0, h = 0;
  std::vector<Rgba> pixels;  ///< row by row from the top
  float pivotX = 0.5f, pivotY = 0.5f;
  int border[4] = {0, 0, 0, 0};
  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
};

/// A problem with a source, with the file and line it is on.
struct ArtError {
  std::string where;
  std::string message;
  std::string text() const { return where + ": " + message; }
};

using Palette = std::map<char, Rgba>;

/// Reads "C #rrggbb" / "C #rrggbbaa" lines; throws ArtError.
Palette readPalette(const std::string& text, const std::string& file);
/// Sets text in the font at `pixels` high: a frame of opaque and clear pixels.
using Lettering = std::function<Frame(const std::string& text, int pixels)>;

/// Reads an atlas source's frames in order; throws ArtError.
std::vector<Frame> readFrames(const std::string& text, const std::string& file, Palette palette,
                              const Lettering& lettering = {});

}  // namespace zop::art
