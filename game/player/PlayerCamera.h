#pragma once
// The stage camera as the hero drives it: follow inside bounds with a dead band, or
// auto-scroll, one axis at a time. Publishes the camera's step in Player::YOKOCHECK/TATECHECK.
class Player;

class PlayerCamera {
 public:
  /// Whether auto-scroll is refused: EASY outside "L1000", with the stage's debug switch as given.
  static bool easyWithoutAuto(const Player& p, bool debugSwitch);
  /// Start rule: an ordinary EASY stage never begins auto-scrolling.
  static void startRule(Player& p);
  /// One physics step: vertical axis, then horizontal.
  static void step(Player& p);

  /// The follow step of one axis: how far the camera at `c` moves back (positive: towards
  /// lower coordinates) for a hero at `h`; 0 inside the dead band or past a bound.
  static float verticalStep(float c, float h, float shift, int low, int max);
  static float horizontalStep(float c, float x, float shift, int low, int max);
};
