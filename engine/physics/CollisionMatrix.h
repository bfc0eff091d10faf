#pragma once
// Which physics layers touch which. Read from the "collisions" object of physics.json:
//   "collisions": { "Player": ["Ground", "Block", "Enemy"], "UI": [] }
// Each layer listed there touches only the layers it names ("*" names every layer); a layer not
// listed touches every layer. Two layers touch when each of them accepts the other.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace zop {

class CollisionMatrix {
 public:
  CollisionMatrix() { allowAll(); }

  /// Whether colliders on layers a and b (0-31) touch; false outside that range.
  bool collides(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && ((rows_[a] >> b) & 1u);
  }
  /// The layers that layer touches, as a bit set.
  uint32_t row(int layer) const { return layer >= 0 && layer < 32 ? rows_[layer] : 0; }
  /// Sets one pair (both ways).
  void set(int a, int b, bool touch);
  /// Every layer touches every layer.
  void allowAll();
  /// Replaces the matrix from a "collisions" object, resolving names through the layer table.
  /// On bad data the matrix is unchanged and `error` says what is wrong.
  bool load(const nlohmann::json& collisions, std::string& error);

 private:
  uint32_t rows_[32];
};

}  // namespace zop
