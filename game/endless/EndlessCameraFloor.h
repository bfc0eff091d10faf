#pragma once
// Keeps the camera of a climbing stage from following the hero back down: the lowest bound of
// the hero's camera rises with the highest the camera has been, so a hero that misses a cloud
// falls out of the view (an endless death) instead of dragging the camera down the tower.
#include "engine/core/Reflect.h"

class Player;

class EndlessCameraFloor final : public zop::Component {
 public:
  zop::CompRef<Player> player;
  int below = 4;  ///< how far under its highest point the camera's lower bound stays

  void update() override;

  static void reflect(zop::Reflector<EndlessCameraFloor>& r) {
    r.field("player", &EndlessCameraFloor::player).field("below", &EndlessCameraFloor::below);
  }

 private:
  float highest_ = -1e9f;
};
