#pragma once
// The runtime services a component may reach through its World. The owner (the game, a test)
// makes them and outlives the World.

namespace zop {

class PreferenceStore;
class WallClock;
class Random;
class Records;
class Input;
class AssetStore;

struct Services {
  PreferenceStore* prefs = nullptr;
  WallClock* clock = nullptr;
  Random* random = nullptr;
  Records* records = nullptr;
  Input* input = nullptr;
  AssetStore* assets = nullptr;
};

}  // namespace zop
