#pragma once
// What a Box2D fixture stands for. Every fixture's user data points at one of these, so the
// contact filter, the casts and the contact reports find the game's side of it.
#include <cstdint>

namespace zop {

class Collider;
class Entity;

namespace physics {

struct Run;
struct TileGround;

struct FixtureOwner {
  Collider* collider = nullptr;  ///< a collider of its own
  Run* run = nullptr;            ///< or a row of scenery boxes merged into one fixture
  TileGround* ground = nullptr;  ///< or the ground of a tile layer
  int layer = 0;
};

}  // namespace physics
}  // namespace zop
