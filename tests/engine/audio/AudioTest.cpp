#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Records.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

class AudioTest : public PresentationHost {
 protected:
  AudioSource& source(const char* name, const char* clip, bool loop = false) {
    Entity& e = world().create(name);
    auto& s = e.add<AudioSource>();
    s.clip = AudioClipRef{clip};
    s.loop = loop;
    return s;
  }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (auto& r : host->records().of("audio"))
      out.push_back(r["event"].get<std::string>() + " " + r["clip"].get<std::string>());
    return out;
  }
};

TEST_F(AudioTest, MusicKeepsTimeLoopsAndSeeksWithoutADevice) {
  auto& music = source("Music", "field", true);
  const float length = music.clipLength();
  ASSERT_GT(length, 10);
  music.Play();
  frames(60);
  EXPECT_NEAR(music.time(), 1.0, 1e-3);
  music.setTime(length - 0.5f);
  frames(60);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.5, 1e-3);  // went round
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(events(), (std::vector<std::string>{"play field", "seek field", "stop field"}));
}

TEST_F(AudioTest, AClipWithoutLoopEndsOnItsOwn) {
  auto& s = source("Jumper", "jump");
  s.Play();
  frames(30);  // half a second; the jump is a fifth of one
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, OneShotsPlayOverTheSourcesOwnClip) {
  auto& s = source("Hero", "field", true);
  s.Play();
  s.PlayOneShot(AudioClipRef{"coin"});
  s.PlayOneShot(AudioClipRef{"coin"});
  frames(1);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(events(), (std::vector<std::string>{"play field", "oneshot coin", "oneshot coin"}));
}

TEST_F(AudioTest, FadeOutLowersTheVolumeThenStops) {
  auto& s = source("Music", "field", true);
  s.Play();
  s.FadeOut(1);
  frames(30);
  EXPECT_NEAR(s.volume, 0.5, 0.02);
  EXPECT_TRUE(s.isPlaying());
  frames(31);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.volume, 0);
}

TEST_F(AudioTest, MissingClipsAreLoggedOnceAndPlayNothing) {
  auto& s = source("Ghost", "no-such-sound");
  s.Play();
  s.Play();
  s.PlayOneShot(AudioClipRef{"no-such-sound"});
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(host->records().of("audio").empty());
  int lines = 0;
  for (auto& l : logLines) lines += l.find("no sound 'no-such-sound'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, ADestroyedEntityFallsSilent) {
  auto& s = source("Music", "field", true);
  s.Play();
  world().destroy(s.entity());
  EXPECT_FALSE(s.isPlaying());
  frames(1);
}

}  // namespace
}  // namespace zop::test
