/*
 * Builds and tears down a complete game world for each test. The constructor resets the shared
 * statics and journal and starts copying log lines before it makes the world, so messages from its
 * creation are kept too. Tests then step the world with frames() and search the copied lines with
 * logged(). The services are members handed to the world by address, so they have to outlive it.
 */
#pragma once
// A world over the test fixtures, with every service, stepped at exactly 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Records.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

namespace zop::test {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() {
    Statics::instance().resetAll();
    journal().clear();
    logId_ = addLogObserver([this](std::string_view l) { logLines.emplace_back(l); });
    Services s;
    s.assets = &assets;
    s.prefs = &prefs;
    s.random = &random;
    s.records = &records;
    s.input = &input;
    world = std::make_unique<World>(s);
    // The clock is built from world->time(), so the world must exist first and gets its clock
    // service afterwards.
    clock = std::make_unique<GameTimeClock>(LocalTime{2026, 12, 23, 23, 59, 58}, world->time());
    world->services().clock = clock.get();
    world->addSubsystem(input);
  }
  ~WorldFixture() override {
    // Goes first, while its services and the log observer are still alive.
    world.reset();
    removeLogObserver(logId_);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame(1.0 / 60);
  }
  bool logged(std::string_view part) const {
    for (auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  TempFolder temp;
  AssetStore assets{{ZOP_FIXTURES}};
  PreferenceStore prefs{temp.path() / "preferences.json"};
  Random random{42};
  Records records;
  Input input;
  std::unique_ptr<GameTimeClock> clock;
  std::unique_ptr<World> world;
  std::vector<std::string> logLines;

 private:
  int logId_ = 0;
};

}  // namespace zop::test
