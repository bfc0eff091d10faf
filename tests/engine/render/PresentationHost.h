#pragma once
// The real game, headless, over the test fixtures: every presentation part is there (renderer,
// interface, sound, display and device), with no window and no sound device.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Interface.h"
#include "tests/support/TempFolder.h"

namespace zop::test {

class PresentationHost : public ::testing::Test {
 protected:
  explicit PresentationHost(const char* firstScene = "Empty") {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path();
    o.assetRoots = {ZOP_FIXTURES};
    o.clockStart = LocalTime{2026, 12, 23, 23, 59, 58};
    o.seed = 7;
    o.firstScene = firstScene;
    setLogToStderr(false);
    host = std::make_unique<GameHost>(o);
    logId_ = addLogObserver([this](std::string_view l) { logLines.emplace_back(l); });
    EXPECT_TRUE(host->start());
  }
  ~PresentationHost() override {
    host.reset();
    removeLogObserver(logId_);
    setLogToStderr(true);
  }
  World& world() { return host->world(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host->frame(1.0 / 60);
  }
  bool logged(std::string_view part) const {
    for (auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  TempFolder temp;
  std::unique_ptr<GameHost> host;
  std::vector<std::string> logLines;

 private:
  int logId_ = 0;
};

}  // namespace zop::test
