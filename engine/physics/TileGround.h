#pragma once
// The ground of a tile layer: its solid cells merged into few rectangles on one static body.
#include <cstdint>
#include <vector>

#include "engine/physics/FixtureOwner.h"
#include "engine/physics/ShapeSink.h"

class b2Body;

namespace zop {
class TileLayer;
}

namespace zop::physics {

struct TileGround {
  TileLayer* layer = nullptr;
  b2Body* body = nullptr;
  FixtureOwner owner;
  uint32_t party = 0;
};

/// The solid cells of the layer as rectangles in its own units: x to the right and y up from
/// the layer's bottom-left corner. Each row's runs of cells become one rectangle, and runs that
/// repeat exactly in the rows below grow downward into it.
std::vector<Rect> tileRectangles(const TileLayer& layer);

}  // namespace zop::physics
