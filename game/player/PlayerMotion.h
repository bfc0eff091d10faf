#pragma once
// The hero's own movement on a physics step: the control value, the dash decision, the
// velocity and facing, and staying inside the camera's view.
class Player;

class PlayerMotion {
 public:
  static void step(Player& p);
  /// Holds the hero between the camera's left view edge (plus a margin) and its right edge.
  static void clampToView(Player& p);
};
