#pragma once
// A grid of tiles from a map's tile layer. Physics turns its solid cells into ground; the
// renderer draws them. Cell (0, 0) is the top-left tile; one tile is one world unit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace zop {

class TileLayer final : public Component {
 public:
  /// The most cells one layer may hold: ground and drawing walk every cell.
  static constexpr long long kMaxCells = 1'000'000;
  /// Throws LoadError unless a layer of `width` by `height` cells is within the bounds above.
  static void checkSize(long long width, long long height);

  int width = 0;
  int height = 0;
  std::vector<int> tiles;   ///< global tile ids, row by row from the top; 0 is empty
  bool solid = true;        ///< whether non-empty cells are ground
  std::string tileset;      ///< name of the tileset its ids come from
  Color color{1, 1, 1, 1};  ///< tint, so one tileset can dress several levels

  /// The tile id at (column, row from the top), 0 outside the grid.
  int at(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    size_t i = static_cast<size_t>(row) * width + column;
    return i < tiles.size() ? tiles[i] : 0;
  }

  static void reflect(Reflector<TileLayer>& r) {
    r.field("width", &TileLayer::width)
        .field("height", &TileLayer::height)
        .field("tiles", &TileLayer::tiles)
        .field("solid", &TileLayer::solid)
        .field("tileset", &TileLayer::tileset)
        .field("color", &TileLayer::color)
        .check([](const TileLayer& t) { checkSize(t.width, t.height); });
  }
};

}  // namespace zop
