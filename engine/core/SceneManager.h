#pragma once
// Loads scenes by name: at once (at the end of the frame) or in the background with a progress
// value, switching when done. Loading ends every entity not kept across loads. A name the game
// does not have, or a scene file that cannot be used, is logged and the current scene runs on.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetStore.h"

namespace zop {

class World;

/// A background load. The engine switches to the scene when it is done.
class LoadOperation {
 public:
  /// 0 when queued, 1 once the scene is in place; changes only between frames.
  float progress() const { return progress_; }
  bool done() const { return done_; }
  /// True when the load ended without switching (the scene could not be read).
  bool failed() const { return failed_; }
  const std::string& scene() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  std::atomic<float> workerProgress_{0};  // written by the worker
  float progress_ = 0;                    // what the game sees, copied at frame ends
  bool done_ = false, failed_ = false;
  std::future<SceneFile> work_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  ~SceneManager();

  /// Loads the scene at the end of this frame. Returns false (and logs) when there is no such scene.
  bool load(std::string_view name);
  /// Starts reading the scene on a worker; nullptr (and a log line) when there is no such scene.
  std::shared_ptr<LoadOperation> loadInBackground(std::string_view name);
  /// Builds a scene now, replacing the current one (the first scene at start, tests).
  bool loadNow(std::string_view name);
  /// Builds a scene from data already read; the current scene stays when it cannot be used.
  bool loadNow(const SceneFile& scene);

  /// The scene in place.
  const std::string& activeScene() const { return active_; }
  /// The scene that will replace it at the end of this frame, if any.
  const std::optional<std::string>& pending() const { return pending_; }
  /// Called after each scene switch with the new name.
  void onLoaded(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }

  /// The engine calls this at the end of every frame.
  void applyPending();
  /// Makes a background load finish at the end of the frame that started it, so headless runs
  /// and tests are exact. The game leaves it off so a long load never stalls a frame.
  void setWaitForBackgroundLoads(bool on) { waitForBackground_ = on; }

 private:
  bool switchTo(const SceneFile& scene);
  World& world_;
  std::string active_;
  std::optional<std::string> pending_;
  bool waitForBackground_ = false;
  std::vector<std::shared_ptr<LoadOperation>> background_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace zop
