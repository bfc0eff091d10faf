/*
 * Steps audio sources through simulated frames and checks their clip time, their play state and
 * the "audio" records that calls leave behind. source() makes an entity with one source on it,
 * frames() moves time on at 60 frames a second, and events() turns the records into short strings
 * that are compared in order. One case swaps in an audio system opened on SDL's dummy driver,
 * tells it about the source by hand, and puts the world's own system back at the end. The sampler
 * chunk case needs no source: it writes small WAV files and gives them straight to readWavLoop.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fstream>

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
  // Gives entries such as "play field". The tests compare the whole list, so an extra, missing or
  // reordered record fails them.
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
  // Half a second before the end, then 60 frames of 1/60 s: 0.5 s reaches the end and the other
  // 0.5 s lands in the next round.
  music.setTime(length - 0.5f);
  frames(60);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.5, 1e-3);  // went round
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // Going round leaves no record of its own; only the three calls do.
  EXPECT_EQ(events(), (std::vector<std::string>{"play field", "seek field", "stop field"}));
}

TEST_F(AudioTest, AClipWithoutLoopEndsOnItsOwn) {
  auto& s = source("Jumper", "jump");
  s.Play();
  frames(30);  // half a second; the jump is a fifth of one
  EXPECT_FALSE(s.isPlaying());
  // A clip that ran out goes back to time 0 and does not stay at its end.
  EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, OneShotsPlayOverTheSourcesOwnClip) {
  auto& s = source("Hero", "field", true);
  s.Play();
  s.PlayOneShot(AudioClipRef{"coin"});
  s.PlayOneShot(AudioClipRef{"coin"});
  frames(1);
  EXPECT_TRUE(s.isPlaying());
  // The same clip started twice before a frame gives two records: the one-shots are neither merged
  // nor do they stop "field".
  EXPECT_EQ(events(), (std::vector<std::string>{"play field", "oneshot coin", "oneshot coin"}));
}

TEST_F(AudioTest, FadeOutLowersTheVolumeThenStops) {
  auto& s = source("Music", "field", true);
  s.Play();
  s.FadeOut(1);
  frames(30);
  EXPECT_NEAR(s.volume, 0.5, 0.02);
  EXPECT_TRUE(s.isPlaying());
  // One frame more than the 30 left of the fade, so rounding in the summed frame times cannot
  // leave it just short of its end.
  frames(31);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.volume, 0);
}

TEST_F(AudioTest, MissingClipsAreLoggedOnceAndPlayNothing) {
  auto& s = source("Ghost", "no-such-sound");
  s.Play();
  s.Play();
  // Play and PlayOneShot share the memory of what was already reported: three attempts, one log
  // line.
  s.PlayOneShot(AudioClipRef{"no-such-sound"});
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(host->records().of("audio").empty());
  int lines = 0;
  for (auto& l : logLines) lines += l.find("no sound 'no-such-sound'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, AClipsOwnLoopSectionRepeatsAfterItsIntro) {
  auto& s = source("Music", "level1", true);
  const AudioClip* c = world().services().audio->clip("level1");
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->loopStart, 1);  // the tune opens with an intro
  s.Play();
  // The second played from here is 0.5 s up to loopEnd and 0.5 s on from loopStart.
  s.setTime(static_cast<float>(c->loopEnd) - 0.5f);
  frames(60);
  EXPECT_NEAR(s.time(), c->loopStart + 0.5, 1e-3);  // not back at the very start
  s.setLoopSection(2, 4);  // a section of its own wins over the clip's
  s.Play();
  // Counted from 0: four seconds reach the section's end, time jumps to 2, and the fifth second
  // ends at 3.
  frames(5 * 60);
  EXPECT_NEAR(s.time(), 3.0, 1e-3);
}

// With a sound device (SDL's silent one), the channel must run on from the intro into the loop
// by itself: the frame loop only sees the jump 1/60 s late.
TEST_F(AudioTest, OnADeviceTheIntroRunsOnIntoTheLoopByItself) {
  // SDL looks at this variable when it opens audio, so it must be set before the system below is
  // made.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem device(host->assets(), host->records(), true);
  ASSERT_TRUE(device.hasDevice()) << "SDL's dummy sound device did not open";
  auto& s = source("Music", "level1", true);
  AudioSystem* headless = world().services().audio;
  world().services().audio = &device;
  // The source was added while the world's own system was in place, so the new one has to be told
  // of it.
  device.componentAdded(s);
  const AudioClip* c = device.clip("level1");
  ASSERT_NE(c, nullptr);
  s.Play();
  s.setTime(static_cast<float>(c->loopEnd) - 0.1f);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Real time passes here but no frame runs, so only the mixer itself can have carried the sound
  // past the loop's end.
  SDL_Delay(500);  // the 0.1 s up to the loop's end are long gone
  EXPECT_EQ(Mix_Playing(-1), 1);
  s.loop = false;
  s.Play();
  s.setTime(static_cast<float>(c->seconds) - 0.1f);
  SDL_Delay(500);
  EXPECT_EQ(Mix_Playing(-1), 0);  // a clip that does not loop ends
  s.Stop();
  // The source belongs to the world and outlives the local device, so the device must let go of
  // it, and the world of the device, before this body ends.
  device.componentRemoved(s);
  world().services().audio = headless;
}

// The loop comes from a chunk the game reads itself; whatever is wrong with it, the clip just
// plays whole.
TEST_F(AudioTest, ADamagedSamplerChunkMeansNoLoop) {
  // Appends the lowest byte first, as WAV files store numbers: 99 becomes the bytes 99, 0, 0, 0.
  auto u32 = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The declared size is separate from the bytes that follow, so a chunk can claim more than the
  // file holds. The RIFF size stays 0 even in the good case, so the reader must not depend on it.
  auto file = [&](const std::string& samplerBody, uint32_t declared) {
    std::string b = "RIFF";
    u32(b, 0);
    b += "WAVEdata";
    u32(b, 4);
    b += std::string(4, '\0');
    b += "smpl";
    u32(b, declared);
    return b + samplerBody;
  };
  // Builds the 36-byte sampler header (28 zero bytes, the loop count, one more number) and the
  // first 8 bytes of a loop entry. Four more numbers complete the entry, 60 bytes in all.
  std::string loop(28, '\0');
  u32(loop, 1);  // one loop
  u32(loop, 0);
  u32(loop, 0), u32(loop, 0);
  const std::string good = loop;
  std::string body = good;
  u32(body, 10), u32(body, 99), u32(body, 0), u32(body, 0);  // start 10, last sample 99
  std::string backwards = good;
  u32(backwards, 99), u32(backwards, 10), u32(backwards, 0), u32(backwards, 0);
  // "cut short" declares 60 bytes but holds 40, while "too small to hold a loop" is honest about
  // its 36 bytes, yet its header still counts one loop.
  const struct {
    const char* what;
    std::string bytes;
    bool loops;
  } cases[] = {
      {"whole", file(body, static_cast<uint32_t>(body.size())), true},
      {"cut short", file(body.substr(0, 40), static_cast<uint32_t>(body.size())), false},
      {"too small to hold a loop", file(body.substr(0, 36), 36), false},
      {"end before start", file(backwards, static_cast<uint32_t>(backwards.size())), false},
      {"not a WAV", "RIFX" + std::string(40, 'x'), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = temp.path() / "loop.wav";
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before
    // readWavLoop opens the file.
    std::ofstream(path, std::ios::binary) << c.bytes;
    uint32_t start = 0, end = 0;
    EXPECT_EQ(readWavLoop(path.string(), start, end), c.loops);
    if (c.loops) {
      EXPECT_EQ(start, 10u);
      // The file names the last sample played, 99; the reader returns the one after it.
      EXPECT_EQ(end, 100u);
    }
  }
}

TEST_F(AudioTest, ADestroyedEntityFallsSilent) {
  auto& s = source("Music", "field", true);
  s.Play();
  world().destroy(s.entity());
  // Asked before any frame has run: the silence must come from the destroy call, not from the
  // later freeing of the entity.
  EXPECT_FALSE(s.isPlaying());
  frames(1);
}

}  // namespace
}  // namespace zop::test
