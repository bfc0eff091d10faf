/*
 * Works in passes: the bordered frames' total area and widest frame fix the width, a shelf walk
 * gives each frame its place, and pixels are copied last, once the height is known. The sheet
 * points back at the caller's frames, so they must outlive it.
 */
#include "tools/art/AtlasPacker.h"

#include <algorithm>
#include <cmath>

namespace zop::art {

Sheet pack(const std::vector<Frame>& frames) {
  long long area = 0;
  int widest = 0;
  for (auto& f : frames) {
    area += static_cast<long long>(f.w + 2) * (f.h + 2);
    widest = std::max(widest, f.w + 2);
  }
  // A 70-pixel-wide frame needs 72 with its edges, so the width doubles to at least 128.
  int width = 64;
  while (width < widest || static_cast<long long>(width) * width < area) width *= 2;

  std::vector<size_t> order(frames.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a].h > frames[b].h; });

  Sheet s;
  s.w = width;
  s.placed.resize(frames.size());
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    const Frame& f = frames[i];
    if (x + f.w + 2 > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // Indexing by i undoes the sort; the +1 leaves room for the edge.
    s.placed[i] = {&f, x + 1, y + 1};
    x += f.w + 2;
    shelf = std::max(shelf, f.h + 2);
  }
  s.h = y + shelf;
  s.pixels.assign(static_cast<size_t>(s.w * s.h), Rgba{});
  for (const Placed& p : s.placed) {
    const Frame& f = *p.frame;
    for (int yy = -1; yy <= f.h; ++yy)
      for (int xx = -1; xx <= f.w; ++xx) {
        int sx = std::clamp(xx, 0, f.w - 1), sy = std::clamp(yy, 0, f.h - 1);
        s.pixels[static_cast<size_t>((p.y + yy) * s.w + (p.x + xx))] = f.at(sx, sy);
      }
  }
  return s;
}

}  // namespace zop::art
