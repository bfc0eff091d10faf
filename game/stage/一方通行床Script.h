#pragma once
// A floor the hero passes from one side only: solid once the hero is clear above it (mode 0),
// or clear below it for the upside-down hero of an anti-gravity zone (mode 1). Between the two
// thresholds it keeps its last state, so the hero jumps through it and lands on it.
#include "engine/core/Reflect.h"

class 一方通行床Script final : public zop::Component {
 public:
  static constexpr int kSolidLayer = 8;
  static constexpr int kPassableLayer = 0;

  float UpOn = 0.25f;    ///< mode 0: solid once the hero is more than this above
  float UpOff = -0.25f;  ///< mode 0: passable once the hero is lower than this
  float DownOn = -2.15f;  ///< mode 1: solid once the hero is lower than this
  float DownOff = -2;     ///< mode 1: passable once the hero is higher than this
  int mode = 0;           ///< 0: floor for the upright hero; 1: for the upside-down hero
  float myposition = 0;      ///< the floor's y this frame
  float playerposition = 0;  ///< the hero's y less the floor's, as last seen
  zop::EntityRef Player;     ///< found at start: the entity tagged "Player"

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<一方通行床Script>& r) {
    r.field("UpOn", &一方通行床Script::UpOn)
        .field("UpOff", &一方通行床Script::UpOff)
        .field("DownOn", &一方通行床Script::DownOn)
        .field("DownOff", &一方通行床Script::DownOff)
        .field("mode", &一方通行床Script::mode)
        .field("myposition", &一方通行床Script::myposition)
        .field("playerposition", &一方通行床Script::playerposition)
        .field("Player", &一方通行床Script::Player);
  }
};
