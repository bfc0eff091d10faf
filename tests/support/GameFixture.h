#pragma once
// The whole game (GameHost) over a folder of small scenes the test writes itself, stepped at
// exactly 1/60 s. Scenes named in `plain` are empty rooms: arriving in one shows the load.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/frame/BuildSettings.h"
#include "tests/support/TempFolder.h"

namespace zop::test {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    logId_ = addLogObserver([this](std::string_view l) {
      std::lock_guard lock(logMutex_);
      logLines_.emplace_back(l);
    });
    std::filesystem::create_directories(temp.path() / "assets" / "scenes");
    std::filesystem::create_directories(temp.path() / "data");
    BuildSettings::reset();
  }
  ~GameFixture() override {
    host.reset();
    BuildSettings::reset();
    removeLogObserver(logId_);
    checkErrorLines();
  }
  /// Declares that a line holding `part` is logged on purpose: it is then no failure, and its
  /// absence is.
  void expectLogLine(const std::string& part) { expected_.push_back({part, false}); }
  /// Writes scenes/<name>.json holding the given entities (a JSON array as text).
  void scene(const std::string& name, const std::string& entities = "[]") {
    std::ofstream(temp.path() / "assets" / "scenes" / (name + ".json"))
        << "{\"name\":\"" << name << "\",\"entities\":" << entities << "}";
  }
  /// Empty scenes, to see the game arrive in them.
  void rooms(const std::vector<std::string>& names) {
    for (auto& n : names) scene(n);
  }
  /// Starts the game in `first` (already written).
  void start(const std::string& first) {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path() / "data";
    o.assetRoots = {temp.path() / "assets", ZOP_FIXTURES};
    o.firstScene = first;
    o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 3;
    o.storeBackend = storeBackend;
    host.reset();  // one copy of the game on the data folder at a time, as for a player
    host = std::make_unique<GameHost>(o);
    ASSERT_TRUE(host->start());
  }
  /// Starts the game over its own assets (no fixtures) in `first`, a real stage or screen;
  /// fails the test with the log when it does not start.
  void startOwnAssets(const std::string& first) {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path() / "data";
    o.firstScene = first;
    o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 3;
    o.storeBackend = storeBackend;
    host.reset();  // one copy of the game on the data folder at a time, as for a player
    host = std::make_unique<GameHost>(o);
    const bool started = host->start();
    std::string log;
    for (auto& r : host->records().of("log")) log += r.get<std::string>() + "\n";
    ASSERT_TRUE(started) << log;
  }
  /// When set, the online store's backend for the next start (else the embedded store).
  decltype(GameOptions::storeBackend) storeBackend;

  void frames(int n) {
    for (int i = 0; i < n; ++i) host->frame(1.0 / 60);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  const std::string& active() { return host->world().scenes().activeScene(); }
  World& world() { return host->world(); }
  PreferenceStore& prefs() { return host->prefs(); }
  bool logged(std::string_view line) {
    for (auto& r : host->records().of("log"))
      if (r.get<std::string>() == line) return true;
    return false;
  }
  template <class T>
  T& component(const std::string& entity) {
    Entity* e = world().findAny(entity);
    EXPECT_NE(e, nullptr) << entity;
    T* c = e ? e->get<T>() : nullptr;
    EXPECT_NE(c, nullptr) << entity;
    return *c;
  }
  /// Loads a scene as a door does and runs the frame it starts in and the next.
  void go(const std::string& scene) {
    world().scenes().load(scene);
    frames(2);
  }
  std::string text(const std::string& entity) { return component<Text>(entity).text; }

  TempFolder temp;
  std::unique_ptr<GameHost> host;

 private:
  // The game logs an error, rather than a notice, only as "error in scene '...': why" (a frame
  // that threw, caught by GameHost); such a line is a fault unless the test provoked it.
  static bool isErrorLine(std::string_view l) { return l.substr(0, 5) == "error"; }
  void checkErrorLines() {
    std::lock_guard lock(logMutex_);
    for (auto& l : logLines_) {
      bool wanted = false;
      for (auto& e : expected_)
        if (l.find(e.part) != std::string::npos) wanted = e.seen = true;
      if (!wanted && isErrorLine(l)) ADD_FAILURE() << "unexpected error logged: " << l;
    }
    for (auto& e : expected_)
      if (!e.seen) ADD_FAILURE() << "no line logged holding: " << e.part;
  }
  struct Expected {
    std::string part;
    bool seen;
  };
  std::vector<Expected> expected_;
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
  int logId_ = 0;
};

}  // namespace zop::test
