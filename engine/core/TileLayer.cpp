#include "engine/core/TileLayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LoadError.h"

namespace zop {

void TileLayer::checkSize(long long width, long long height) {
  if (width < 0 || height < 0) throw LoadError("a layer size must not be negative");
  // Compared by division: the product of two large sizes does not fit.
  if (width > 0 && height > kMaxCells / width)
    throw LoadError("a layer of " + std::to_string(width) + " by " + std::to_string(height) +
                    " cells is more than the " + std::to_string(kMaxCells) + " a layer may hold");
}

}  // namespace zop

ZOP_COMPONENT_NAMED(zop::TileLayer, "TileLayer")
