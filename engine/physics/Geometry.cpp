/*
 * Cleans point lists before they become Box2D shapes. Both functions refuse the whole list when
 * one point is not finite, and drop points closer than kWeld; an empty result is the sign of
 * refusal, so callers must test for it.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace zop::geometry {

namespace {
// Box2D welds polygon points closer than half its linear slop (0.005); stay well above that.
constexpr float kWeld = 0.01f;
constexpr float kMinArea = 1e-4f;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float dist2(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
}  // namespace

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::vector<Vec2> convexHull(const Vec2* points, int count) {
  std::vector<Vec2> p;
  for (int i = 0; i < count; ++i) {
    if (!finite(points[i])) return {};
    bool unique = true;
    for (Vec2 q : p)
      if (dist2(q, points[i]) < kWeld * kWeld) { unique = false; break; }
    if (unique) p.push_back(points[i]);
  }
  if (p.size() < 3) return {};
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain; "<= 0" drops collinear points, which Box2D would reject.
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper half, walked back from the second last point. t keeps the finished lower half from being
  // popped.
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The walk ends on the starting point again, so the last entry is a repeat.
  h.resize(k - 1);
  if (h.size() < 3) return {};
  float area = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    Vec2 a = h[i], b = h[(i + 1) % h.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The loop sums twice the area: a 1 x 1 square gives 2, halved to 1.
  if (area * 0.5f < kMinArea) return {};
  return h;
}

std::vector<Vec2> cleanPolyline(const Vec2* points, int count) {
  std::vector<Vec2> out;
  for (int i = 0; i < count; ++i) {
    if (!finite(points[i])) return {};
    // Measured from the last kept point: of x = 0, 0.006 and 0.012, the middle one goes and the
    // third stays.
    if (!out.empty() && dist2(out.back(), points[i]) < kWeld * kWeld) continue;
    out.push_back(points[i]);
  }
  if (out.size() < 2) return {};
  return out;
}

}  // namespace zop::geometry
