// Every stage replay in this folder is played through the headless driver over the game's own
// assets: set-up lines, the stage's load, then only inputs and steps. A line may carry
// "expect" (fields its answer must hold) or "expectText" (words its answer must contain), so a
// change that makes a stage unbeatable, or breaks a door, orb or boss on the way, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "game/frame/BuildSettings.h"
#include "tests/replays/ReplayFiles.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> replays() {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(replayFolder()))
    if (e.path().extension() == ".jsonl") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, PlaysThroughAsRecorded) {
  TempFolder temp;
  BuildSettings::reset();
  auto host = replayHost(temp.path());
  ASSERT_TRUE(host);
  std::ostringstream sink;
  HeadlessDriver driver(*host, sink);

  int number = 0;
  bool playing = false;
  for (json cmd : readReplay(GetParam())) {
    ++number;
    json expect = cmd.contains("expect") ? cmd["expect"] : json();
    std::string text = cmd.contains("expectText") ? cmd["expectText"].get<std::string>() : "";
    cmd.erase("expect");
    cmd.erase("expectText");
    const std::string what = "line " + std::to_string(number) + ": " + cmd.dump();
    const std::string verb = cmd.value("do", "");
    const bool changes = verb == "set" || verb == "load" || verb == "call" || (verb == "static" && cmd.contains("value"));
    ASSERT_FALSE(playing && changes) << what << ": after the stage's load a replay plays by inputs only";
    if (verb == "load") playing = true;
    json answer;
    ASSERT_NO_THROW(answer = driver.execute(cmd)) << what;
    for (auto& [k, v] : expect.items()) EXPECT_EQ(answer.value(k, json()), v) << what << " answered " << answer.dump();
    if (!text.empty()) {
      EXPECT_NE(answer.dump().find(text), std::string::npos) << what << " answered " << answer.dump();
    }
  }
  EXPECT_GT(number, 3) << "an empty replay";
  host.reset();
  BuildSettings::reset();
}

INSTANTIATE_TEST_SUITE_P(Stages, ReplayTest, ::testing::ValuesIn(replays()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace zop::test
