/*
 * Turns a layer's non-zero cells into rectangles in one pass from the top row down, remembering
 * only the runs of the row above.
 */
#include "engine/physics/TileGround.h"

#include <map>
#include <utility>

#include "engine/core/TileLayer.h"

namespace zop::physics {

std::vector<Rect> tileRectangles(const TileLayer& t) {
  std::vector<Rect> out;
  if (t.width <= 0 || t.height <= 0) return out;
  std::map<std::pair<int, int>, size_t> open, next;  // runs of the row above -> their rectangle
  for (int row = 0; row < t.height; ++row) {
    // Row 0 is the top: with a height of 3 it spans y 2 to 3, and row 2 spans 0 to 1.
    const float top = static_cast<float>(t.height - row), bottom = top - 1;
    next.clear();
    for (int c = 0; c < t.width;) {
      if (t.at(c, row) == 0) {
        ++c;
        continue;
      }
      int start = c;
      while (c < t.width && t.at(c, row) != 0) ++c;
      // Both ends must match: a run 2..5 below a run 2..6 starts a new rectangle.
      auto it = open.find({start, c});
      if (it != open.end()) {
        out[it->second].y0 = bottom;
        next.emplace(it->first, it->second);
      } else {
        next.emplace(std::make_pair(start, c), out.size());
        out.push_back({static_cast<float>(start), bottom, static_cast<float>(c), top});
      }
    }
    std::swap(open, next);
  }
  return out;
}

}  // namespace zop::physics
