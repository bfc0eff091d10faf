#pragma once
// The on-screen keys as the hero reads them: the class-wide jump and attack pulses and the
// slider of the on-screen key panel.

struct PlayerSoftKeys {
  bool jump = false;
  bool attack = false;
  float move = 0;  ///< -1..1

  /// The keys as of now.
  static PlayerSoftKeys read();
};
