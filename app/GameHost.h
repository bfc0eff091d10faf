#pragma once
// The game as one object: the services, the world and the first scene. The desktop loop and
// the headless runner both drive a GameHost, so they run the same game.
#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ObjectStore.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Records.h"

namespace zop {

struct GameOptions {
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<LocalTime> clockStart;  ///< wall clock start; the real time when unset
  std::optional<uint64_t> seed;
  std::vector<std::filesystem::path> assetRoots;  ///< searched before the game's own assets
  std::string firstScene = "LOADING";
  std::string fallbackScene = "Title";  ///< where the game goes after an error in a frame
  /// Tests: the online store's backend in place of the one the settings choose.
  std::function<std::unique_ptr<StoreBackend>(const StoreSchema&, const std::filesystem::path& dataFolder)> storeBackend;
};

class GameHost {
 public:
  explicit GameHost(GameOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  /// Reads the saved state and the layer table and loads the first scene; false when it cannot.
  bool start();
  /// Runs one frame of `realSeconds`. An error inside it is logged with its scene and the game
  /// goes to the fallback scene with a notice; when even that cannot go on, failure() says why
  /// and frames do nothing more.
  void frame(double realSeconds);
  /// Why the game cannot go on, or "" while it can.
  const std::string& failure() const { return failure_; }
  /// Writes the saved state, as on exit.
  void shutdown();

  World& world() { return *world_; }
  Records& records() { return records_; }
  Input& input() { return input_; }
  PreferenceStore& prefs() { return *prefs_; }
  AssetStore& assets() { return *assets_; }
  const GameOptions& options() const { return options_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  Display& display() { return *world_->services().display; }
  PhysicsWorld& physics() { return *world_->services().physics; }
  Device& device() { return *world_->services().device; }
  Renderer& renderer() { return *world_->services().renderer; }
  Interface& ui() { return *world_->services().ui; }
  AudioSystem& audio() { return *world_->services().audio; }
  ObjectStore& store() { return *store_; }

  /// Keeps a subsystem for the host's lifetime and joins it to the frame (after those added before).
  template <class T>
  T& own(std::unique_ptr<T> s) {
    T& ref = *s;
    world_->addSubsystem(ref);
    owned_.push_back(std::move(s));
    return ref;
  }
  /// Window and device events (SDL_Event) reach every listener, in the order they were added.
  using EventListener = std::function<void(const void* sdlEvent)>;
  void addEventListener(EventListener fn) { listeners_.push_back(std::move(fn)); }
  void dispatchEvent(const void* sdlEvent) {
    for (auto& fn : listeners_) fn(sdlEvent);
  }

  /// The game's own asset folders, in search order.
  static std::vector<std::filesystem::path> defaultAssetRoots();

 private:
  GameOptions options_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<FolderLock> folderLock_;  // held for the whole run; saving is off without it
  Records records_;
  Input input_;
  Random random_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<WallClock> clock_;
  std::unique_ptr<ObjectStore> store_;  // outlives the world and the delivery subsystem
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<Subsystem>> owned_;
  std::vector<EventListener> listeners_;
  int logObserver_ = 0;
  bool shutDown_ = false;
  std::string failure_;
  std::optional<uint64_t> lastErrorFrame_;
  void recover(const std::string& what);
};

}  // namespace zop
