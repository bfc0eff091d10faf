// The build's art and sound generators, run as the build runs them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

namespace fs = std::filesystem;

// The tools are looked for in a tools folder beside the test binary, so the tests use the ones
// from the same build.
fs::path tool(const char* name) { return fs::path(ZOP_BINARY).parent_path() / "tools" / name; }

// The status is what std::system returns, which need not be the plain exit code, so tests only
// compare it with zero.
struct ToolRun {
  int status;
  std::string errors;
};

// Runs the command through the shell with its error output sent to a file in dir, then reads that
// file back. Each run overwrites the file, so errors holds the last run's text only. Paths inside
// args must already be quoted by the caller.
ToolRun run(const std::string& args, const fs::path& dir) {
  fs::path err = dir / "stderr.txt";
  int rc = std::system((args + " 2> \"" + err.string() + "\"").c_str());
  std::ifstream in(err);
  std::stringstream s;
  s << in.rdbuf();
  return {rc, s.str()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// tool is started on it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

class ArtToolTest : public ::testing::Test {
 protected:
  // Compiles the source with a palette of just k (black) and w (white). Error cases rely on this:
  // q is an unknown character unless the source defines it. The source is always thing.art, which
  // is the name the expected messages carry.
  ToolRun art(const std::string& source) {
    write(temp.path() / "pal.txt", "k #000000\nw #ffffff\n");
    write(temp.path() / "thing.art", source);
    return run("\"" + tool("zop-art").string() + "\" --palette \"" + (temp.path() / "pal.txt").string() + "\" --out \"" +
                   (temp.path() / "out").string() + "\" \"" + (temp.path() / "thing.art").string() + "\"",
               temp.path());
  }
  TempFolder temp;
};

TEST_F(ArtToolTest, CompilesFramesIntoAnAtlasWithItsIndex) {
  ToolRun r = art(
      "frame a pivot 0.5 0\n"
      "k..\n"
      ".w.\n"
      "frame b from a mirror\n"
      "frame c from a outline k border 1 1 1 1\n");
  // Asserted, not expected, since after a failed run there would be no index or image to read.
  ASSERT_EQ(r.status, 0) << r.errors;
  auto index = nlohmann::json::parse(std::ifstream(temp.path() / "out" / "thing.json"));
  EXPECT_EQ(index["frames"]["a"]["w"], 3);
  EXPECT_EQ(index["frames"]["a"]["h"], 2);
  EXPECT_EQ(index["frames"]["c"]["w"], 5);  // the outline adds a pixel all round
  EXPECT_EQ(index["frames"]["c"]["border"][0], 1);
  EXPECT_FLOAT_EQ(index["frames"]["a"]["pivot"][1].get<float>(), 0);

  SDL_Surface* raw = IMG_Load((temp.path() / "out" / "thing.png").string().c_str());
  ASSERT_NE(raw, nullptr);
  // Converted so that the bytes of a pixel are red, green, blue, alpha in that order, whatever
  // format the PNG was loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // Takes x and y within a frame and adds the frame's place in the atlas, so the checks hold
  // wherever the packer puts it. Rows are stepped by pitch because a surface may pad them.
  auto pixel = [&](const nlohmann::json& f, int x, int y) {
    const Uint8* p = static_cast<Uint8*>(s->pixels) + (f["y"].get<int>() + y) * s->pitch + (f["x"].get<int>() + x) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(index["frames"]["a"], 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
  // Only the alpha matters for a clear pixel, so its colour is not checked.
  EXPECT_EQ(pixel(index["frames"]["a"], 2, 0)[3], 0);
  EXPECT_EQ(pixel(index["frames"]["a"], 1, 1), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(index["frames"]["b"], 2, 0), (std::array<int, 4>{0, 0, 0, 255}));  // mirrored
  SDL_FreeSurface(s);
}

TEST_F(ArtToolTest, DamagedSourcesFailWithFileAndLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"frame a\nkk\nk\n", "thing.art:3: row is 1 wide"},
      {"frame a\nkq\n", "thing.art:2: 'q' is not in the palette"},
      {"kk\n", "thing.art:1: pixels before any 'frame' line"},
      {"frame a from nothing\n", "no earlier frame 'nothing'"},
      {"frame a spin\nk\n", "unknown frame option 'spin'"},
      {"frame a\nk\nframe a\nk\n", "named twice"},
      {"colors\nq #12345\nend\nframe a\nq\n", "thing.art:2: '#12345' is not #rrggbb"},
      {"# nothing at all\n", "no frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ToolRun r = art(c.source);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
  }
}

class SynthToolTest : public ::testing::Test {
 protected:
  // The extension goes into the source's file name, and so into the messages that quote it, such
  // as s.sfx:1. The output is s.wav either way, so a second run in one test replaces the first.
  ToolRun synth(const std::string& source, const char* ext = "sfx") {
    fs::path src = temp.path() / (std::string("s.") + ext);
    write(src, source);
    return run("\"" + tool("zop-synth").string() + "\" --out \"" + (temp.path() / "s.wav").string() + "\" \"" +
                   src.string() + "\"",
               temp.path());
  }
  // Length of the rendered file, taking it as 16-bit mono: bytes / 2 is the number of samples. At
  // 44100 Hz, 88200 bytes are 44100 samples, or 1 s. A file that does not load gives -1, which
  // matches no expected length.
  double seconds() {
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV((temp.path() / "s.wav").string().c_str(), &format, &buf, &len)) return -1;
    SDL_FreeWAV(buf);
    return static_cast<double>(len) / 2 / format.freq;
  }
  TempFolder temp;
};

TEST_F(SynthToolTest, EffectsLastUntilTheirLastTailAndTunesExactlyTheirSong) {
  ToolRun r = synth("voice v square release 0.1\nnote v 0 0.2 a4 -> a5\nnote v 0.3 0.1 440\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  // The second note starts at 0.3 s, lasts 0.1 s and rings for the 0.1 s release, ending at 0.5 s.
  // The first is over by 0.2 + 0.1 = 0.3 s.
  EXPECT_NEAR(seconds(), 0.5, 1e-3);
  // 120 beats a minute, 4 steps a beat: a step is 1/8 s; two patterns of 8 steps.
  r = synth("bpm 120\nsteps 4\nloop\nvoice b triangle\npattern A\nb c3 - - . e3 . x .\nend\nsong A A\n", "tune");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NEAR(seconds(), 2.0, 1e-3);
}

TEST_F(SynthToolTest, AnIntroPlaysOnceBeforeTheSectionTheFileMarksAsItsLoop) {
  // A step is 1/8 s. The intro is 4 steps; the section two patterns played together (the
  // longer one, 8 steps) and then one alone (4 steps). It ends on a rest, so nothing rings on
  // into its start and the loop points stay where the song puts them.
  ToolRun r = synth(
      "bpm 120\nsteps 4\nvoice a square\nvoice b triangle\n"
      "pattern I\na c4 - - .\nend\n"
      "pattern A\na e4 - g4 .\nend\n"
      "pattern B\nb c3 - - - - - - .\nend\n"
      "song I > A+B A\n",
      "tune");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NEAR(seconds(), 2.0, 1e-3);
  uint32_t start = 0, end = 0;
  ASSERT_TRUE(readWavLoop((temp.path() / "s.wav").string(), start, end));
  // Loop points are in samples: 4 intro steps are 0.5 s, or 22050 at 44100 Hz, and all 4 + 8 + 4 =
  // 16 steps are 2 s, or 88200.
  EXPECT_EQ(start, 22050u);
  EXPECT_EQ(end, 88200u);

  r = synth("voice v square\nnote v 0 0.2 a4\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_FALSE(readWavLoop((temp.path() / "s.wav").string(), start, end));  // effects never loop
}

TEST_F(SynthToolTest, DamagedSourcesFailWithFileAndLine) {
  // Cases without a file and line in the fragment check the wording alone. The song cases are
  // written as s.sfx too, since synth is called with its default extension.
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"voice v kazoo\n", "s.sfx:1: unknown wave 'kazoo'"},
      {"voice v square\nnote w 0 1 a4\n", "s.sfx:2: no voice 'w'"},
      {"voice v square\nnote v 0 1 h9\n", "'h9' is not a pitch"},
      {"voice v square\nnote v 0 -1 a4\n", "lasts a while"},
      {"voice v square\n", "nothing plays"},
      {"voice v square\npattern A\nv a4\n", "not closed"},
      {"voice v square\nsong B\n", "unknown pattern 'B'"},
      {"voice v square\npattern A\nv a4\nend\nsong A+C\n", "unknown pattern 'C'"},
      {"voice v square\npattern A\nv a4\nend\nsong A > A > A\n", "one '>'"},
      {"voice v square\npattern A\nv a4\nend\nsong A >\n", "nothing plays after '>'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ToolRun r = synth(c.source);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
  }
}

}  // namespace
}  // namespace zop::test
