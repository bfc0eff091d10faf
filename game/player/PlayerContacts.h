#pragma once
// The hero meeting enemies and moving floors, its invulnerable phase, and the endless death
// and revival.
#include "engine/core/Contact.h"
#include "engine/core/Routine.h"

class Player;

class PlayerContacts {
 public:
  static void enemy(Player& p);
  /// Rides the floor: the hero becomes the child of a carrier parented to it.
  static void board(Player& p, zop::Entity& floor);
  /// Leaving `floor` (any floor when null) ends a ride on it; leaving another floor does not.
  static void leaveFloor(Player& p, const zop::Entity* floor = nullptr);
  /// Starts the invulnerable phase, ending one already under way.
  static void startDamage(Player& p);
  /// The endless hero dies, by falling out of the view or by an enemy.
  static void endlessDeath(Player& p, bool fell);
  static void revive(Player& p);
  /// Blink cycles of the invulnerable phase.
  static int blinks(bool endless, int difficulty);

 private:
  static zop::Routine damagePhase(Player& p, unsigned generation);
  static void showResult(Player& p, bool on);
  static void setAlpha(Player& p, zop::Color c);
};
