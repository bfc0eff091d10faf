#include "game/frame/StoryScenes.h"

#include <array>
#include <utility>

namespace storyscenes {

namespace {
// The 33 menus and end scenes, then the title variants, the continue default and the game's own
// test and debug scenes: entering any of them must never become a place to resume from.
constexpr std::array<std::string_view, 40> kNonStory = {
    "LOADING", "startup", "Title", "gameover", "Continue", "L999", "L1000", "L1001", "L9999",
    "TitleModeSelect", "Settings", "Manual", "Stage999", "GameoverContinue", "SaveDelete", "ContinueAds",
    "GameoverContinueAds", "OP", "EndlessA", "TitleEndlessSelect", "EndlessB", "EndlessC", "EndlessD", "EndlessE",
    "RESULT", "TitleEditDataSelect", "CourseMakePlay", "CourseMakeSet", "TitleOnlineEditDataSelect",
    "CourseMakePlayOnline", "CourseUpload", "CourseUploadFinish", "ControllerSettings",
    // added by this game
    "ClearedTitle", "DebugTitle", "Stage1", "debugmake", "TestStage", "ShowcaseStage", "EndlessDebug"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kActs = {{
    {"Level1", "LEVEL1-Act1"}, {"L18", "LEVEL1-Act2"}, {"L13", "LEVEL1-Act3"},
    {"Level2", "LEVEL2A-Act1"}, {"L29", "LEVEL2A-Act2"}, {"L212", "LEVEL2A-Act3"},
    {"Level20", "LEVEL2B-Act1"}, {"Laaa", "LEVEL2B-Act3"},
    {"Level3", "LEVEL3-Act1"}, {"L310", "LEVEL3-Act2"}, {"L312", "LEVEL3-Act3"},
    {"Level4", "LEVEL4-Act1"}, {"L412", "LEVEL4-Act2"}, {"L413", "LEVEL4-Act3"},
    {"Level5", "LEVEL5"},
}};
}  // namespace

bool isNonStory(std::string_view scene) {
  for (auto n : kNonStory)
    if (n == scene) return true;
  return false;
}

std::string_view actLabel(std::string_view scene) {
  for (auto& [s, label] : kActs)
    if (s == scene) return label;
  return {};
}

bool endsStory(std::string_view scene) {
  // The result screen is where the ending leads: after it there is nothing to resume.
  return scene == "L999" || scene == "L1000" || scene == "L9999" || scene == "Stage999" || scene == "RESULT";
}

}  // namespace storyscenes
