/*
 * Switches the World between scenes, either by name at the end of the frame or from a background
 * read. Requests wait in pending_ and background_ until applyPending runs; loadNow skips the
 * queue. Each path ends in switchTo, which builds the new entities beside the old ones and clears
 * the old scene once nothing more can raise a LoadError, so a rejected scene leaves the current
 * one running.
 */
#include "engine/core/SceneManager.h"

#include <chrono>

#include "engine/core/Blueprint.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace zop {

SceneManager::~SceneManager() {
  // The game may hold its own pointer to an operation, so dropping the list would not stop its
  // worker, which still uses the asset store.
  for (auto& op : background_)
    if (op->work_.valid()) op->work_.wait();
}

bool SceneManager::load(std::string_view name) {
  if (!world_.assets().hasScene(name)) {
    logParts("scene '", name, "' does not exist; staying in '", active_, "'");
    return false;
  }
  // A second request before the frame ends replaces the first.
  pending_ = std::string(name);
  return true;
}

std::shared_ptr<LoadOperation> SceneManager::loadInBackground(std::string_view name) {
  if (!world_.assets().hasScene(name)) {
    logParts("scene '", name, "' does not exist; staying in '", active_, "'");
    return nullptr;
  }
  auto op = std::make_shared<LoadOperation>();
  op->scene_ = std::string(name);
  const AssetStore& assets = world_.assets();
  // The worker writes through this plain pointer; the entry in background_ keeps the operation
  // alive until its result is ready.
  LoadOperation* raw = op.get();
  // Reading and parsing happen on the worker; building entities waits for the main thread.
  op->work_ = std::async(std::launch::async, [&assets, raw] {
    raw->workerProgress_ = 0.1f;
    SceneFile f = assets.readScene(raw->scene_);
    raw->workerProgress_ = 0.9f;
    return f;
  });
  background_.push_back(op);
  return op;
}

bool SceneManager::loadNow(std::string_view name) {
  try {
    return loadNow(world_.assets().readScene(name));
  } catch (const LoadError& e) {
    logParts("scene '", name, "' cannot be loaded: ", e.what());
    return false;
  }
}

bool SceneManager::loadNow(const SceneFile& scene) { return switchTo(scene); }

bool SceneManager::switchTo(const SceneFile& scene) {
  // Everything that can fail is checked before the old scene is touched.
  std::vector<Blueprint> blueprints;
  try {
    std::vector<EntityData> expanded;
    std::unordered_map<std::string, int> ids;
    // One count is shared by the whole scene, and ids are gathered from every entity before any is
    // compiled, so an entity can refer to one listed after it.
    LoadCount count{scene.source};
    for (auto& e : scene.entities) {
      expanded.push_back(expandTemplates(e, world_.assets(), scene.source, count));
      collectIds(expanded.back(), ids);
    }
    for (auto& e : expanded) blueprints.push_back(compileBlueprint(e, ids, &world_.assets(), scene.source));
  } catch (const LoadError& e) {
    logParts("scene '", scene.name, "' cannot be loaded: ", e.what());
    return false;
  }

  Builder builder(world_);
  for (auto& bp : blueprints) builder.build(bp, nullptr);
  try {
    builder.apply();
  } catch (const LoadError& e) {
    logParts("scene '", scene.name, "' cannot be loaded: ", scene.source, ": ", e.what());
    builder.abort();
    return false;
  }
  // Shield the new entities while the old scene goes.
  std::vector<std::pair<Entity*, bool>> keep;
  // The earlier flag is remembered so that entities meant to outlive later loads keep it when the
  // shield is lifted.
  for (Entity* r : builder.roots()) {
    keep.emplace_back(r, r->keptAcrossLoads());
    r->keepAcrossLoads();
  }
  world_.clearForSceneLoad();
  for (auto& [e, k] : keep)
    if (!k) world_.unkeep(*e);
  active_ = scene.name;
  if (world_.services().random) world_.services().random->sceneStarts(active_);
  world_.time().restartSteps();
  builder.activate();
  for (auto* s : world_.subsystems()) s->sceneLoaded(world_, active_);
  for (auto& fn : listeners_) fn(active_);
  return true;
}

void SceneManager::applyPending() {
  // Background loads that finished reading switch now, in the order they were asked for.
  for (size_t i = 0; i < background_.size(); ++i) {
    auto op = background_[i];
    if (waitForBackground_) op->work_.wait();
    if (op->work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      op->progress_ = op->workerProgress_.load();
      continue;
    }
    // Removed before switching, so the list no longer holds this operation while scene callbacks
    // run; stepping i back makes the loop visit the entry that slid into its place.
    background_.erase(background_.begin() + static_cast<long>(i));
    --i;
    try {
      // A LoadError thrown on the worker surfaces here.
      SceneFile f = op->work_.get();
      if (switchTo(f)) {
        op->progress_ = 1.0f;
      } else {
        op->failed_ = true;
      }
    } catch (const LoadError& e) {
      logParts("scene '", op->scene_, "' cannot be loaded: ", e.what());
      op->failed_ = true;
    }
    op->done_ = true;
  }
  if (pending_) {
    // Emptied before loading, so a load() called by a listener during the switch stays queued for
    // the next call. Running after the background loads, the named scene ends up in place.
    std::string name = std::move(*pending_);
    pending_.reset();
    loadNow(name);
  }
}

}  // namespace zop
