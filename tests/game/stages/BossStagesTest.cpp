// The boss stages over the game's own assets: each loads with every part found, and a run of
// inputs alone (stick, jump and shot taps, frames) beats its boss, sees the seal go on the first
// frame the break flag is up, reaches the orb and gets the next level's scene loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/frame/BuildSettings.h"
#include "game/stage/BossBreakBlock.h"
#include "game/stage/OrbScript.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using nlohmann::json;

/// A stretch of play: hold the stick at `axis` for `frames`, tap Jump on its first frame, and
/// tap Attack on its first frame and every `fireEvery` frames after (0: no shots).
struct Step {
  int frames;
  float axis;
  bool jump;
  int fireEvery;
};

struct BossStage {
  const char* scene;
  const char* boss;    ///< the boss's entity in the map
  bool* broken;        ///< its class's break flag
  const char* next;    ///< the story scene its orb loads
  int sealBlocks;      ///< boss-gated blocks in the map
  float sealX;         ///< the seal's near face
  size_t approach;     ///< the steps of `run` that bring the hero into the arena
  std::vector<Step> run;
};

void PrintTo(const BossStage& s, std::ostream* os) { *os << s.scene; }

// Recorded on EASY with the game's seed 3 below. The pit: hop the gap, the walker posts and the
// ridge's lip (the stick a little short of full), drop in, step back to stand right of the arm
// boss facing it and shoot what it throws.
const BossStage kArmPit{"L27", "ArmBoss", &ArraiHontaiScript::BOSSbreak, "Level3", 8, 87, 7,
                        {{252, 0.95f, false, 10},
                         {24, 0.95f, true, 10},
                         {74, 0.95f, true, 10},
                         {100, 0.95f, true, 10},
                         {75, 0.95f, true, 10},
                         {141, 0.95f, true, 10},
                         {402, 0.95f, true, 10},
                         {40, 0, false, 0},
                         {30, -1, false, 0},
                         {1, -1, false, 0},
                         {2400, 0, false, 10},
                         {600, 1, false, 0},
                         {540, 0, false, 0}}};
// The hall: over the posts and ramparts, over the hall's near wall, then stand and shoot the
// gunner as it walks in; its return fire passes over a hero on the floor.
const BossStage kGunnerHall{"L39", "GunnerBoss", &EnemyBoss3Script::BOSSbreak, "Level4", 7, 88, 8,
                            {{116, 1, false, 10},
                             {60, 1, true, 10},
                             {160, 1, true, 10},
                             {39, 1, true, 10},
                             {99, 1, true, 10},
                             {180, 1, true, 10},
                             {70, 1, true, 10},
                             {26, 1, true, 10},
                             {60, 0, false, 0},
                             {1021, 0, false, 6},
                             {600, 1, false, 0},
                             {540, 0, false, 0}}};

class BossStagesTest : public ::testing::TestWithParam<BossStage> {
 protected:
  void SetUp() override {
    BuildSettings::reset();
    // Stand-ins for the next levels, so their load shows as arriving there.
    std::filesystem::create_directories(temp.path() / "assets" / "scenes");
    for (const char* next : {"Level3", "Level4"})
      std::ofstream(temp.path() / "assets" / "scenes" / (std::string(next) + ".json"))
          << json{{"name", next}, {"entities", json::array()}}.dump();
    std::filesystem::create_directories(temp.path() / "data");
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path() / "data";
    o.assetRoots = {temp.path() / "assets"};
    o.firstScene = "LOADING";
    o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
    o.seed = 3;
    host = std::make_unique<GameHost>(o);
    ASSERT_TRUE(host->start());
    driver = std::make_unique<HeadlessDriver>(*host, sink);
    act({{"do", "set"}, {"key", "LEVEL"}, {"int", 0}});
    act({{"do", "set"}, {"key", "Coin"}, {"int", 30}});
    act({{"do", "load"}, {"scene", GetParam().scene}});
  }
  void TearDown() override {
    driver.reset();
    host.reset();
    BuildSettings::reset();
  }
  void act(const json& cmd) { ASSERT_NO_THROW(driver->execute(cmd)) << cmd.dump(); }
  World& world() { return host->world(); }
  /// Plays `step` frame by frame, calling `each` after every frame.
  template <class F>
  void play(const Step& step, F each) {
    act({{"do", "axis"}, {"name", "Horizontal"}, {"value", step.axis}});
    for (int i = 0; i < step.frames; ++i) {
      if (i == 0 && step.jump) act({{"do", "tap"}, {"button", "Jump"}});
      if (step.fireEvery && i % step.fireEvery == 0) act({{"do", "tap"}, {"button", "Attack"}});
      act({{"do", "step"}, {"frames", 1}});
      each();
    }
  }
  float heroX() {
    Entity* e = world().findAny("Hero");
    return e ? e->transform().position().x : 0;
  }
  const std::string& active() { return world().scenes().activeScene(); }
  int sealBlocks() {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.get<BossBreakBlock>() && !e.destroyed(); });
    return n;
  }
  std::string problems() {
    std::string out;
    for (auto& r : host->records().of("log")) {
      const std::string line = r.get<std::string>();
      if (line.find("cannot be loaded") != std::string::npos || line.find("failed") != std::string::npos ||
          line.find("does not exist") != std::string::npos || line.find("no tileset") != std::string::npos)
        out += line + "\n";
    }
    return out;
  }

  TempFolder temp;
  std::unique_ptr<GameHost> host;
  std::ostringstream sink;
  std::unique_ptr<HeadlessDriver> driver;
};

TEST_P(BossStagesTest, LoadsWithEveryPartFound) {
  const BossStage& s = GetParam();
  act({{"do", "step"}, {"frames", 30}});
  EXPECT_EQ(active(), s.scene);
  EXPECT_EQ(problems(), "");
  EXPECT_NE(world().findAny("Hero"), nullptr);
  EXPECT_NE(world().findAny(s.boss), nullptr);
  EXPECT_NE(world().findAny("BossHp"), nullptr) << "the boss's bar is up";
  EXPECT_EQ(sealBlocks(), s.sealBlocks);
  EXPECT_NE(world().find("GoalOrb"), nullptr);
}

TEST_P(BossStagesTest, TheDebugTitleButtonLeadsHere) {
  const BossStage& s = GetParam();
  act({{"do", "load"}, {"scene", "DebugTitle"}});
  ASSERT_EQ(active(), "DebugTitle");
  act({{"do", "call"}, {"component", "Button"}, {"entity", std::string("Go") + s.scene}, {"method", "Click"}});
  act({{"do", "step"}, {"frames", 30}});
  EXPECT_EQ(active(), s.scene);
  EXPECT_NE(world().findAny(s.boss), nullptr);
}

TEST_P(BossStagesTest, TheSealHoldsWhileTheBossStands) {
  const BossStage& s = GetParam();
  for (size_t i = 0; i < s.approach; ++i) play(s.run[i], [] {});
  ASSERT_EQ(active(), s.scene);
  // Run and jump at the seal for a while without a shot.
  for (int n = 0; n < 12; ++n)
    play({40, 1, true, 0}, [&] {
      ASSERT_LT(heroX(), s.sealX - 0.3f) << "the hero got past the seal";
      ASSERT_FALSE(OrbScript::touched);
    });
  EXPECT_FALSE(*s.broken);
  EXPECT_EQ(sealBlocks(), s.sealBlocks);
  EXPECT_GT(heroX(), s.sealX - 1.5f) << "the hero stands at the seal";
}

TEST_P(BossStagesTest, PlayedThroughByInputsAlone) {
  const BossStage& s = GetParam();
  int frame = -1, flagUp = -1, touched = -1;
  for (const Step& step : s.run)
    play(step, [&] {
      ++frame;
      if (active() != s.scene) return;
      if (flagUp < 0 && *s.broken) flagUp = frame;
      if (flagUp < 0) {
        ASSERT_EQ(sealBlocks(), s.sealBlocks) << "frame " << frame << ": the seal holds until the break";
      }
      // Whichever of the boss and the blocks goes first in a frame, the blocks see the flag
      // on the frame it goes up or the next, while it is still up.
      if (flagUp >= 0 && frame == flagUp + 1) {
        EXPECT_EQ(sealBlocks(), 0) << "the seal is gone on the first frame that sees the flag";
        EXPECT_TRUE(*s.broken) << "and the flag is still up then";
      }
      if (touched < 0 && OrbScript::touched) touched = frame;
    });
  ASSERT_GE(flagUp, 0) << "the boss was not beaten";
  EXPECT_EQ(world().findAny(s.boss), nullptr) << "the boss has left";
  ASSERT_GE(touched, 0) << "the orb was not reached";
  EXPECT_GT(touched, flagUp);
  EXPECT_EQ(active(), s.next) << "the orb loads the next level";
  EXPECT_EQ(problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Stages, BossStagesTest, ::testing::Values(kArmPit, kGunnerHall),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace zop::test
