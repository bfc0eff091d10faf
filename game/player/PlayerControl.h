#pragma once
// The hero's horizontal control value for one physics step, from whichever source steers it:
// device tilt, the on-screen slider, Joy-Con tilt, a demo script or the raw axis.

/// What the control sources read on this step.
struct PlayerControlInputs {
  bool android = false;  ///< the build steers by device tilt
  int keyMode = 0;       ///< control scheme: 0 keys and tilt, 1 on-screen keys, 2 Joy-Con
  bool demo = false;
  float axis = 0;        ///< raw "Horizontal"
  float tiltX = 0;       ///< device accelerometer x
  float joyconY = 0;     ///< Joy-Con accelerometer y
  float slider = 0;      ///< on-screen slider, -1..1
  float gyro = 1;        ///< stored tilt sensitivity
  int demoKey = 0;
};

/// The chosen control: m scales the speed, p decides the direction with polarity s.
struct PlayerControl {
  float m = 0;
  float p = 0;
  int s = 1;
  bool baseSpeed = false;  ///< the source sets the speed to the base speed

  /// Applies the first source whose conditions hold.
  static PlayerControl choose(const PlayerControlInputs& in);
  /// -1, 0 or 1: the way the hero moves.
  int direction() const;
};
