// Level music by scene, the scene music player's fades, and the boss fanfare, driven through
// the whole game over small scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Records.h"
#include "game/audio/LevelClearSoundScript.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundScript.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "game/frame/SaveKeys.h"
#include "game/stage/OrbScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// The first level's piece: starts with the level's card and in each of its acts, starts again
// in L13 after an act change, ends when level 2 opens.
constexpr const char* kLevelMusic = R"({"name":"Level1Music","components":[
  {"type":"AudioSource","fields":{"clip":"level2","music":true}},
  {"type":"SoundScript","fields":{"stage1":true,"LEVELSTART":"Level1","LEVELSTART1":"L11",
    "LEVELSTART7":"L18","LEVELCHANGESTART":"L13","LEVELEND1":"Level2","LEVELEND13":"Title",
    "loop":true,"loopstart":5,"loopfinish":40}}]})";

class MusicTest : public GameFixture {
 protected:
  MusicTest() {
    rooms({"Empty", "Level1", "L11", "L13", "L18", "L21", "L31", "L41", "Level2", "Title", "gameover", "Quiet",
           "Boss"});
  }
  /// Starts the game in an empty room, stores `name`, then opens "Boot" with `entities`.
  void boot(const std::string& entities, const std::string& name = "Zop") {
    scene("Boot", entities);
    start("Empty");
    savekeys::setPlayerName(prefs(), name);
    world().scenes().loadNow("Boot");
    frames(1);
  }
  /// Loads `scene` and runs its first frame.
  AudioSource& source(const std::string& entity) { return component<AudioSource>(entity); }
  AudioSystem& audio() { return *world().services().audio; }
  /// "event clip" of every sound recorded so far.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (auto& r : host->records().of("audio"))
      out.push_back(r["event"].get<std::string>() + " " + r["clip"].get<std::string>());
    return out;
  }
  int count(const std::string& event) {
    int n = 0;
    for (auto& e : events()) n += e == event;
    return n;
  }
};

TEST_F(MusicTest, APieceStartsOnceInItsStartScenesAndStopsInItsEndScenes) {
  boot("[" + std::string(kLevelMusic) + "]");
  EXPECT_FALSE(source("Level1Music").isPlaying());
  go("Level1");
  EXPECT_TRUE(source("Level1Music").isPlaying());
  seconds(2);
  go("L11");  // another start scene of a piece already playing: it plays on
  EXPECT_NEAR(source("Level1Music").time(), 2.0, 0.1);
  go("L18");
  go("Level2");
  EXPECT_FALSE(source("Level1Music").isPlaying());
  EXPECT_TRUE(component<SoundScript>("Level1Music").one);
  go("L11");
  EXPECT_TRUE(source("Level1Music").isPlaying());
  EXPECT_EQ(events(), (std::vector<std::string>{"play level2", "stop level2", "play level2"}));
}

TEST_F(MusicTest, AFirstLevelPieceStopsInTheOtherLevelsFirstActs) {
  for (const char* scene : {"L21", "L31", "L41"})
    for (bool stage1 : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (stage1 ? " stage1" : ""));
      boot("[" + std::string(kLevelMusic) + "]");
      component<SoundScript>("Level1Music").stage1 = stage1;
      go("L11");
      go(scene);
      EXPECT_EQ(source("Level1Music").isPlaying(), !stage1);
    }
}

TEST_F(MusicTest, GameOverStopsThePieceUntilItsNextStartScene) {
  boot("[" + std::string(kLevelMusic) + "]");
  go("L11");
  savekeys::setPlayerName(prefs(), "ゾップ");
  go("gameover");
  EXPECT_FALSE(source("Level1Music").isPlaying());
  EXPECT_EQ(component<SoundScript>("Level1Music").Name, "ゾップ");  // read again on the way
  go("L11");
  EXPECT_TRUE(source("Level1Music").isPlaying());
  EXPECT_EQ(source("Level1Music").time(), 0);  // from the start
}

TEST_F(MusicTest, TouchingTheGoalOrbStopsTheMusicAtOnceAndAnActChangeStartsItAgain) {
  boot("[" + std::string(kLevelMusic) + "]");
  go("L13");
  EXPECT_FALSE(source("Level1Music").isPlaying());  // L13 starts it only after an act change
  OrbScript::actcomp = true;
  frames(1);
  EXPECT_TRUE(source("Level1Music").isPlaying());
  OrbScript::actcomp = false;
  seconds(1);
  OrbScript::touched = true;
  frames(1);
  EXPECT_FALSE(source("Level1Music").isPlaying());
  frames(30);  // the orb's act is ending: it stays quiet
  EXPECT_FALSE(source("Level1Music").isPlaying());
  OrbScript::touched = false;
  OrbScript::actcomp = true;
  frames(1);
  EXPECT_TRUE(source("Level1Music").isPlaying());
  EXPECT_EQ(count("play level2"), 2);
}

TEST_F(MusicTest, APlayerNamedHushMHearsNoLevelMusic) {
  boot("[" + std::string(kLevelMusic) + "]", "HushM");
  for (const char* scene : {"Level1", "L11", "L18"}) go(scene);
  EXPECT_FALSE(source("Level1Music").isPlaying());
  EXPECT_EQ(count("play level2"), 0);
}

TEST_F(MusicTest, ALoopedPieceJumpsBackAtItsLoopEndAndNeverReachesItsEnd) {
  boot("[" + std::string(kLevelMusic) + "]");
  go("L11");
  seconds(39.5);
  EXPECT_NEAR(component<SoundScript>("Level1Music").timenow, 39.5, 0.05);
  seconds(1.5);  // 41 s in: back at 5 s, one second on
  EXPECT_TRUE(source("Level1Music").isPlaying());
  EXPECT_NEAR(source("Level1Music").time(), 6.0, 0.05);
  seconds(40);
  EXPECT_TRUE(source("Level1Music").isPlaying());
  EXPECT_LT(source("Level1Music").time(), 40.0f);
}

// ---- The scene music player ----

constexpr const char* kScenePlayer = R"({"name":"SceneMusic","components":[
  {"type":"AudioSource","fields":{"loop":true,"music":true,"volume":0}},
  {"type":"SoundController","fields":{"BGMList":[{"key":"Title","clip":"theme"},
    {"key":"Boss","clip":"boss"},{"key":"Title","clip":"menu"}]}}]})";

TEST_F(MusicTest, TheScenePlayerFadesOutChangesClipAfterASecondAndFadesInBelowMasterVolume) {
  boot("[" + std::string(kScenePlayer) + "]");
  const SoundController& player = component<SoundController>("SceneMusic");
  EXPECT_EQ(player["Title"].name, "theme");  // the first item of that key
  EXPECT_FALSE(player["Nowhere"]);

  go("Title");
  AudioSource& s = source("SceneMusic");
  seconds(0.9);
  EXPECT_FALSE(s.isPlaying());  // at rest near 0 it cannot fade further: the second passes
  seconds(0.2);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip.name, "theme");
  EXPECT_LT(s.volume, 0.05f);
  seconds(3);
  EXPECT_GT(s.volume, 0.47f);
  EXPECT_LT(s.volume, 0.5f);  // a step up to MasterVolume itself is refused

  go("Quiet");  // no clip registered: silence after the fade
  seconds(2.0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(s.volume, 0.0f);
  EXPECT_LT(s.volume, 0.12f);
  seconds(1.7);  // about 2.4 s of fading, then the second's wait
  EXPECT_FALSE(s.isPlaying());
  seconds(3);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_GT(s.volume, 0.0f);  // it rests just above 0, as faded
}

TEST_F(MusicTest, ASourceAtOrAboveMasterVolumeChangesClipAfterTheWaitAtFullVolume) {
  boot("[" + std::string(kScenePlayer) + "]");
  AudioSource& s = source("SceneMusic");
  s.SetVolume(1);
  go("Title");
  seconds(1.1);
  EXPECT_EQ(s.clip.name, "theme");
  go("Boss");
  seconds(0.9);
  EXPECT_EQ(s.clip.name, "theme");  // not faded out: the first step down is refused
  EXPECT_EQ(s.volume, 1.0f);
  seconds(0.2);
  EXPECT_EQ(s.clip.name, "boss");
  EXPECT_EQ(s.volume, 1.0f);
}

TEST_F(MusicTest, ANewerSceneLoadTakesOverFromAChangeStillFading) {
  boot("[" + std::string(kScenePlayer) + "]");
  go("Title");
  seconds(0.5);
  go("Boss");
  seconds(2);
  EXPECT_EQ(source("SceneMusic").clip.name, "boss");
  EXPECT_EQ(count("play theme"), 0);
  EXPECT_TRUE(world().findAny("SceneMusic")->keptAcrossLoads());
}

// ---- The boss fanfare ----

struct FlagCase {
  const char* name;
  bool* flag;
  bool plays;
};

TEST_F(MusicTest, TheFanfarePlaysOnceOnABossBreakAndAgainInTheNextVisit) {
  scene("Boss", R"([{"name":"Fanfare","components":[{"type":"LevelClearSoundScript","fields":{"Clear":"levelclear"}}]}])");
  const FlagCase cases[] = {
      {"EnemyBoss3Script.BOSSbreak", &EnemyBoss3Script::BOSSbreak, true},
      {"ArraiHontaiScript.BOSSbreak", &ArraiHontaiScript::BOSSbreak, true},
      {"Enemy1Script.BOSSbreak", &Enemy1Script::BOSSbreak, true},
      {"Enemy1Script.SEMIBOSSbreak", &Enemy1Script::SEMIBOSSbreak, false},
      {"EnemyBoss3Script.SEMIBOSSbreak", &EnemyBoss3Script::SEMIBOSSbreak, false},
      {"OrangeDragonCall.BOSSbreak", &OrangeDragonCall::BOSSbreak, false},
      {"L5Boss本体.BOSSbreak", &L5Boss本体::BOSSbreak, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    start("Boss");
    frames(5);
    *c.flag = true;
    frames(10);  // the flag stays up: still one fanfare
    EXPECT_EQ(count("oneshot levelclear"), c.plays ? 1 : 0);
    EXPECT_EQ(component<LevelClearSoundScript>("Fanfare").sound, c.plays);
    *c.flag = false;
    frames(3);
    *c.flag = true;
    frames(1);
    EXPECT_EQ(count("oneshot levelclear"), c.plays ? 1 : 0);  // never again in this visit
    go("Boss");
    frames(1);
    EXPECT_EQ(count("oneshot levelclear"), c.plays ? 2 : 0);  // a new visit, a new fanfare
    *c.flag = false;
  }
}

}  // namespace
}  // namespace zop::test
