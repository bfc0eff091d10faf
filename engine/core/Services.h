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
class PhysicsWorld;
class Display;
class Device;
class Renderer;
class Interface;
class AudioSystem;
class ObjectStore;

struct Services {
  PreferenceStore* prefs = nullptr;
  WallClock* clock = nullptr;
  Random* random = nullptr;
  Records* records = nullptr;
  Input* input = nullptr;
  AssetStore* assets = nullptr;
  PhysicsWorld* physics = nullptr;
  Display* display = nullptr;    ///< resolution, full screen, vertical sync, frame rate
  Device* device = nullptr;      ///< clipboard, links, vibration, sharing, screenshots
  Renderer* renderer = nullptr;  ///< cameras, sprites, sorting layers
  Interface* ui = nullptr;       ///< canvases, focus, text entry
  AudioSystem* audio = nullptr;
  ObjectStore* store = nullptr;  ///< online records (saves and queries in the background)
};

}  // namespace zop
