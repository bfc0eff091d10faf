// The whole story on EASY, from the difficulty menu to the result screen, by playing the stage
// replays back to back. Each replay starts on the first frame its scene is active and ends where
// its own door or orb changes the scene, so the run goes only through the links the stages have.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "game/frame/BuildSettings.h"
#include "tests/replays/ReplayFiles.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using nlohmann::json;

struct Leg {
  std::string scene;
  std::string replay;  ///< empty: a title card or the ending, which play on their own
  std::string act;     ///< the act label once the scene is active
};

std::vector<Leg> route(bool b) {
  std::vector<Leg> legs = {
      {"Level1", "", "LEVEL1-Act1"},   {"L11", "L11-EASY", "LEVEL1-Act1"},
      {"L18", "L18-EASY", "LEVEL1-Act2"}, {"L13", b ? "L13-EASY-B" : "L13-EASY", "LEVEL1-Act3"}};
  if (b) {
    legs.insert(legs.end(), {{"Level20", "", "LEVEL2B-Act1"},
                             {"L12", "L12-EASY", "LEVEL2B-Act1"},
                             {"Laaa", "Laaa-EASY", "LEVEL2B-Act3"}});
  } else {
    legs.insert(legs.end(), {{"Level2", "", "LEVEL2A-Act1"},
                             {"L21", "L21-EASY", "LEVEL2A-Act1"},
                             {"L29", "L29-EASY", "LEVEL2A-Act2"},
                             {"L212", "L212-EASY", "LEVEL2A-Act3"}});
  }
  const char* act = b ? "LEVEL2B-Act3" : "LEVEL2A-Act3";
  legs.insert(legs.end(), {{"L27", "L27-EASY", act},
                           {"Level3", "", "LEVEL3-Act1"},
                           {"L31", "L31-EASY", "LEVEL3-Act1"},
                           {"L310", "L310-EASY", "LEVEL3-Act2"},
                           {"L312", "L312-EASY", "LEVEL3-Act3"},
                           {"L39", "L39-EASY", "LEVEL3-Act3"},
                           {"Level4", "", "LEVEL4-Act1"},
                           {"L41", "L41-EASY", "LEVEL4-Act1"},
                           {"L412", "L412-EASY", "LEVEL4-Act2"},
                           {"L413", "L413-EASY", "LEVEL4-Act3"},
                           {"L444", "L444-EASY", "LEVEL4-Act3"},
                           {"Level5", "", "LEVEL5"},
                           {"L52", "L52-EASY", "LEVEL5"},
                           {"L51", "L51-EASY", "LEVEL5"},
                           {"Level6", "", "LEVEL5"}});
  return legs;
}

class StoryTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    BuildSettings::reset();
    host = replayHost(temp.path());
    ASSERT_TRUE(host);
    driver = std::make_unique<HeadlessDriver>(*host, sink);
  }
  void TearDown() override {
    driver.reset();
    host.reset();
    BuildSettings::reset();
  }
  json run(const json& cmd) { return driver->execute(cmd); }
  std::string scene() { return run({{"do", "scene"}})["scene"]; }
  std::string stored(const char* key) { return run({{"do", "get"}, {"key", key}, {"type", "string"}})["value"]; }
  int storedInt(const char* key) { return run({{"do", "get"}, {"key", key}, {"type", "int"}})["value"]; }
  // Steps frame by frame until the scene is no longer `from`; false after `limit` frames.
  bool leave(const std::string& from, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (scene() != from) return true;
      run({{"do", "step"}, {"frames", 1}});
    }
    return scene() != from;
  }
  // Plays a replay's inputs from its load on, frame by frame, until the scene changes; `first`
  // runs after the first frame, when the scene's recorders have seen it.
  template <class F>
  void play(const Leg& leg, F first) {
    bool started = false, looked = false;
    for (json cmd : readReplay(leg.replay)) {
      const std::string verb = cmd.value("do", "");
      if (!started) {
        started = verb == "load";
        continue;
      }
      if (verb == "step") {
        for (int i = cmd.value("frames", 0); i > 0; --i) {
          run({{"do", "step"}, {"frames", 1}});
          if (!looked) first();
          looked = true;
          if (scene() != leg.scene) return letGo();
        }
      } else if (verb == "press" || verb == "release" || verb == "tap" || verb == "axis" || verb == "pointer") {
        run(cmd);
      }
    }
    letGo();
  }
  void letGo() {
    for (const char* a : {"Horizontal", "Vertical"}) run({{"do", "axis"}, {"name", a}, {"value", 0}});
    for (const char* b : {"Jump", "Attack", "Dash"}) run({{"do", "release"}, {"button", b}});
  }

  TempFolder temp;
  std::unique_ptr<GameHost> host;
  std::ostringstream sink;
  std::unique_ptr<HeadlessDriver> driver;
};

TEST_P(StoryTest, EasyFromTheDifficultyMenuToTheResult) {
  const bool b = GetParam();
  // An earlier run took the other route, so the route shown must be this run's.
  run({{"do", "set"}, {"key", "RootLevel2"}, {"int", b ? 0 : 1}});
  run({{"do", "load"}, {"scene", "TitleModeSelect"}});
  run({{"do", "step"}, {"frames", 30}});
  ASSERT_EQ(run({{"do", "ui_focus"}})["entity"], "Easy");
  run({{"do", "ui_key"}, {"key", "submit"}});
  ASSERT_TRUE(leave("TitleModeSelect", 120));

  for (const Leg& leg : route(b)) {
    ASSERT_EQ(scene(), leg.scene) << "the run went elsewhere";
    // The replays start on the scene's first frame, so the checks wait for that frame to run.
    auto progress = [&] {
      EXPECT_EQ(stored("LEVELACT"), leg.act) << "in " << leg.scene;
      EXPECT_EQ(stored("SCENE"), leg.scene) << "the continue point in " << leg.scene;
      if (leg.scene.rfind("L", 0) == 0 && leg.scene.rfind("Level", 0) != 0) {
        EXPECT_EQ(stored("ContinueLevel"), leg.scene) << "the retry point of " << leg.scene;
      }
    };
    if (leg.replay.empty()) {
      run({{"do", "step"}, {"frames", 1}});
      progress();
      ASSERT_TRUE(leave(leg.scene, leg.scene == "Level6" ? 1500 : 300)) << leg.scene;
      continue;
    }
    play(leg, progress);
    ASSERT_TRUE(leave(leg.scene, 900)) << leg.replay << " did not clear " << leg.scene;
  }

  ASSERT_EQ(scene(), "RESULT");
  run({{"do", "step"}, {"frames", 240}});
  EXPECT_EQ(storedInt("RootLevel2"), b ? 1 : 0) << "the route taken";
  EXPECT_TRUE(run({{"do", "find"}, {"name", b ? "ResultRouteB" : "ResultRouteA"}})["exists"]);
  EXPECT_EQ(run({{"do", "text_of"}, {"entity", "Level"}})["text"], "LEVEL:EASY");
  EXPECT_EQ(run({{"do", "text_of"}, {"entity", "Miss"}})["text"], "MISS:0");
  const std::string score = run({{"do", "text_of"}, {"entity", "Score"}})["text"];
  EXPECT_EQ(score.rfind("SCORE:", 0), 0u);
  EXPECT_GT(std::stoi(score.substr(6)), 0);
  EXPECT_NE(run({{"do", "text_of"}, {"entity", "Time"}})["text"], "TIME:0m 0s");
  EXPECT_EQ(storedInt("MODE0STAR"), 1) << "the clear is counted once";
  EXPECT_EQ(stored("SCENE"), "L11") << "the story is over: nothing to resume";

  // The next start offers a new game: the start-up screen leads to the title, not to a continue.
  driver.reset();
  host.reset();  // its exit writes the store and frees the data folder
  host = replayHost(temp.path());
  ASSERT_TRUE(host);
  driver = std::make_unique<HeadlessDriver>(*host, sink);
  std::vector<std::string> seen;
  for (int i = 0; i < 60 * 8; ++i) {
    if (seen.empty() || seen.back() != scene()) seen.push_back(scene());
    run({{"do", "step"}, {"frames", 1}});
  }
  EXPECT_EQ(scene(), "Title");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Continue"), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, StoryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RouteB" : "RouteA"; });

}  // namespace
}  // namespace zop::test
