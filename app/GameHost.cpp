#include "app/GameHost.h"

#include <SDL2/SDL.h>

#include "app/PhysicsInput.h"
#include "app/Presentation.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/OpenObjectStore.h"
#include "engine/platform/SecretFile.h"
#include "engine/platform/StoreDelivery.h"
#include "engine/ui/Interface.h"
#include "game/online/OnlineSchema.h"
#include "game/online/OwnerSecret.h"

#ifndef ZOP_SOURCE_ASSETS
#define ZOP_SOURCE_ASSETS "assets"
#endif
#ifndef ZOP_GENERATED_ASSETS
#define ZOP_GENERATED_ASSETS ""
#endif

namespace zop {

namespace fs = std::filesystem;

std::vector<fs::path> GameHost::defaultAssetRoots() {
  std::vector<fs::path> roots;
  if (const char* env = SDL_getenv("ZOP_ASSETS"); env && *env) roots.emplace_back(env);
  // An installed game keeps its assets beside the program.
  if (char* base = SDL_GetBasePath()) {
    fs::path installed = fs::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (fs::is_directory(installed, ec)) roots.push_back(installed);
  }
  if (*ZOP_GENERATED_ASSETS) roots.emplace_back(ZOP_GENERATED_ASSETS);
  roots.emplace_back(ZOP_SOURCE_ASSETS);
  return roots;
}

GameHost::GameHost(GameOptions options)
    : options_(std::move(options)), random_(options_.seed.value_or(std::random_device{}())) {
  // Every run starts from the program's initial class-wide state.
  Statics::instance().resetAll();
  logObserver_ = addLogObserver([this](std::string_view line) { records_.add("log", std::string(line)); });

  dataFolder_ = zop::dataFolder(options_.dataDir);
  prefs_ = std::make_unique<PreferenceStore>(dataFolder_ / std::string(kPreferenceFileName));
  folderLock_ = std::make_unique<FolderLock>(dataFolder_);
  if (folderLock_->state() == FolderLock::State::Busy) {
    // Another copy of the game saves here: this one reads the saves and never writes them.
    logParts("Another copy of the game is using ", dataFolder_.string(), "; saving is off");
    prefs_->setSavingOff(true);
  }

  std::vector<fs::path> roots = options_.assetRoots;
  for (auto& r : defaultAssetRoots()) roots.push_back(r);
  assets_ = std::make_unique<AssetStore>(std::move(roots));

  if (options_.storeBackend)
    store_ = std::make_unique<ObjectStore>(options_.storeBackend(online::onlineSchema(), dataFolder_));
  else
    store_ = openObjectStore(online::onlineSchema(), dataFolder_, [](const char* name) { return SDL_getenv(name); });
  // Read from its file once, at the first save that needs it.
  store_->setOwnerSecret([this, secret = std::string()]() mutable {
    if (secret.empty()) secret = online::ownerSecret(*prefs_, dataFolder_ / std::string(kOwnerSecretFileName));
    return secret;
  });

  Services s;
  s.store = store_.get();
  s.prefs = prefs_.get();
  s.random = &random_;
  random_.fixPerScene(options_.seed.has_value());
  s.records = &records_;
  s.input = &input_;
  s.assets = assets_.get();
  world_ = std::make_unique<World>(s);
  if (options_.clockStart) clock_ = std::make_unique<GameTimeClock>(*options_.clockStart, world_->time());
  else clock_ = std::make_unique<SystemClock>();
  world_->services().clock = clock_.get();
  world_->addSubsystem(input_);
  own(std::make_unique<StoreDelivery>(*store_, options_.headless));
  addPresentation(*this);  // display, device, drawing, interface and sound
  addPhysicsAndInput(*this);  // physics world, input bindings, pads and Joy-Cons
  // Headless runs are replays: a background load must end on the same frame every time.
  world_->scenes().setWaitForBackgroundLoads(options_.headless);
  // Saved state reaches the disk whenever a scene changes and something was set.
  // A failed write is logged by the store and tried again at the next change of scene.
  world_->scenes().onLoaded([this](const std::string&) { static_cast<void>(prefs_->flushIfDirty()); });
}

GameHost::~GameHost() {
  shutdown();
  // Entities go before the subsystems that track them.
  world_.reset();
  owned_.clear();
  removeLogObserver(logObserver_);
}

bool GameHost::start() {
  prefs_->load();
  if (folderLock_->state() == FolderLock::State::Held) {
    prefs_->removeLeftoverTemporaries();
    online::moveOwnerSecret(*prefs_, dataFolder_ / std::string(kOwnerSecretFileName));
  }
  resetLayerNames();
  if (auto physics = assets_->find("physics.json")) {
    try {
      auto doc = parseJson(readFile(*physics), physics->string());
      if (doc.contains("layers") && !setLayerNames(doc["layers"]))
        logParts(physics->string(), ": layers must map numbers 0-31 to names; using the built-in names");
      world_->services().physics->configure(doc);  // the collision matrix names layers: after them
    } catch (const LoadError& e) {
      log(e.what());
    }
  }
  if (!world_->scenes().loadNow(options_.firstScene)) {
    logParts("the first scene '", options_.firstScene, "' could not be loaded");
    return false;
  }
  return true;
}

void GameHost::frame(double realSeconds) {
  if (!failure_.empty()) return;
  std::string what;
  try {
    world_->runFrame(realSeconds);
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an unknown error";
  }
  recover(what);
}

// One policy for the window and headless: the player lands on the title and is told why.
void GameHost::recover(const std::string& what) {
  const std::string scene = world_->scenes().activeScene();
  logParts("error in scene '", scene, "': ", what);
  const uint64_t frame = world_->time().frameCount();
  // An error in the fallback itself, or again just after going there, would loop for ever.
  constexpr uint64_t kSettleFrames = 120;
  const bool again = lastErrorFrame_ && frame - *lastErrorFrame_ < kSettleFrames;
  lastErrorFrame_ = frame;
  if (scene == options_.fallbackScene || again || !world_->scenes().loadNow(options_.fallbackScene)) {
    failure_ = "error in scene '" + scene + "': " + what;
    log("the game cannot go on after this error");
    return;
  }
  if (Interface* ui = world_->services().ui) ui->notice("エラーが おきたので タイトルに もどりました");
}

void GameHost::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (!prefs_->flushIfDirty() && !prefs_->savingOff()) log("The saved state could not be written on exit");
}

}  // namespace zop
