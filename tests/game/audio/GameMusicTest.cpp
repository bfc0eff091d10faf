// The music as the game itself wires it: made once in the first scene, kept for the whole run,
// each piece in its own scenes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class GameMusicTest : public GameFixture {
 protected:
  template <class T>
  std::vector<Entity*> carrying() {
    std::vector<Entity*> out;
    world().forEach([&](Entity& e) {
      if (e.get<T>()) out.push_back(&e);
    });
    return out;
  }
  AudioSource& source(const std::string& entity) { return component<AudioSource>(entity); }
  /// The level piece that is playing, or "" when none is.
  std::string playingPiece() {
    std::string name;
    for (const char* piece : {"Level1Music", "Level2Music", "Level3Music", "Level4Music", "Level5Music", "BossMusic"})
      if (source(piece).isPlaying()) name += (name.empty() ? "" : " ") + std::string(piece);
    return name;
  }
};

// A piece repeats exactly the section its tune was written with: loop points that drift from
// the tune's (after the tune changes) would jump in the middle of a bar.
TEST_F(GameMusicTest, EachLevelPieceLoopsItsTunesOwnSection) {
  startOwnAssets("LOADING");
  AudioSystem& audio = *world().services().audio;
  int pieces = 0;
  for (Entity* e : carrying<SoundScript>()) {
    SCOPED_TRACE(e->name());
    const SoundScript& music = *e->get<SoundScript>();
    const AudioSource& s = *e->get<AudioSource>();
    const AudioClip* clip = audio.clip(s.clip.name);
    ASSERT_NE(clip, nullptr);
    ASSERT_GT(clip->loopEnd, 0);
    EXPECT_TRUE(music.loop);
    EXPECT_NEAR(music.loopstart, clip->loopStart, 0.5 / 44100);
    EXPECT_NEAR(music.loopfinish, clip->loopEnd, 0.5 / 44100);
    EXPECT_TRUE(s.music);
    ++pieces;
  }
  // And it does repeat it: a quarter of a second before the section's end, half a second on.
  for (Entity* e : carrying<SoundScript>()) {
    SCOPED_TRACE(e->name());
    const SoundScript& music = *e->get<SoundScript>();
    AudioSource& s = *e->get<AudioSource>();
    s.Play();
    s.setTime(music.loopfinish - 0.25f);
    seconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), music.loopstart + 0.25f, 0.02);
    s.Stop();
  }
  EXPECT_EQ(pieces, 6);
}

TEST_F(GameMusicTest, EachPartOfTheGameHasItsOwnMusic) {
  startOwnAssets("LOADING");
  seconds(8);
  ASSERT_EQ(active(), "Title");
  EXPECT_EQ(source("SceneMusic").clip.name, "theme");

  // Through the story in order: each level's piece, the bosses' piece between them.
  const std::pair<const char*, const char*> run[] = {
      {"Level1", "Level1Music"}, {"L11", "Level1Music"},  {"Level2", "Level2Music"},
      {"Level20", "Level2Music"}, {"L12", "Level2Music"}, {"L27", "BossMusic"},
      {"Level3", "Level3Music"}, {"L39", "BossMusic"},     {"Level4", "Level4Music"},
      {"L444", "BossMusic"},     {"Level5", "Level5Music"}, {"L52", "Level5Music"},
      {"L51", "Level5Music"},  // the last fight keeps the last level's music
      {"Title", ""}};
  for (const auto& [scene, piece] : run) {
    SCOPED_TRACE(scene);
    go(scene);
    EXPECT_EQ(playingPiece(), piece);
  }
  seconds(4);
  EXPECT_EQ(source("SceneMusic").clip.name, "theme");
  EXPECT_TRUE(source("SceneMusic").isPlaying());

  // Each endless stage has a tune of its own, named after it.
  const SoundController& player = component<SoundController>("SceneMusic");
  for (const char* stage : {"EndlessA", "EndlessB", "EndlessC", "EndlessD", "EndlessE"}) {
    SCOPED_TRACE(stage);
    const std::string expected = "endless_" + std::string(1, static_cast<char>(std::tolower(stage[7])));
    EXPECT_EQ(player[stage].name, expected);
  }
  // Nothing of the first scene was made twice.
  EXPECT_EQ(carrying<SoundController>().size(), 1u);
}

}  // namespace
}  // namespace zop::test
