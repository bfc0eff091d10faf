#pragma once
// What water and anti-gravity zones do to the hero. Each kind is counted, so overlapping or
// touching zones of one kind act as one.
class Player;

class PlayerZones {
 public:
  static void enterWater(Player& p);
  static void leaveWater(Player& p);
  static void enterAntiGravity(Player& p);
  static void leaveAntiGravity(Player& p);
  /// Body values of a stage that starts under water.
  static void startUnderWater(Player& p);
};
