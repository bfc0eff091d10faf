#pragma once
// Checks that keep Box2D's own asserts from firing: it is built with them on, and a degenerate
// polygon or a zero-size shape stops the program. Everything here rejects instead.
#include <vector>

#include "engine/core/Math.h"

namespace zop::geometry {

/// Smallest half extent of a box, and smallest circle radius, the physics world accepts.
inline constexpr float kMinHalfExtent = 0.005f;

bool finite(Vec2 v);

/// The convex hull of the points, counter-clockwise, with near-duplicate and collinear points
/// dropped. Empty when the points are not finite or enclose (almost) no area.
std::vector<Vec2> convexHull(const Vec2* points, int count);

/// The points with consecutive near-duplicates dropped; empty when fewer than 2 remain or
/// any point is not finite.
std::vector<Vec2> cleanPolyline(const Vec2* points, int count);

}  // namespace zop::geometry
