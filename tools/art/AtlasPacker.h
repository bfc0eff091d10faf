#pragma once
// Packs frames into one image, tallest first on shelves, each with a one-pixel edge copied from
// its own border so scaled drawing never picks up a neighbour.
#include <vector>

#include "tools/art/ArtSource.h"

namespace zop::art {

struct Placed {
  const Frame* frame;
  int x, y;  ///< top-left of the frame's pixels in the image
};

struct Sheet {
  int w = 0, h = 0;
  std::vector<Rgba> pixels;
  std::vector<Placed> placed;  ///< in the frames' order
};

Sheet pack(const std::vector<Frame>& frames);

}  // namespace zop::art
