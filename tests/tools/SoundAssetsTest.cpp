// Every sound the build synthesises, measured with sox as a listener would hear it: the length
// it should have, never at full scale, never silent, and a tune's loop joining on a zero
// crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace zop::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(ZOP_FIXTURES) / ".." / ".." / "assets" / "sound";
const fs::path kRendered = fs::path(ZOP_BINARY).parent_path() / "assets" / "sound";

/// Standard output and error of a command, and whether it succeeded.
struct Output {
  bool ok;
  std::string text;
};

Output run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return {false, ""};
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) text.append(buf, n);
  const int status = pclose(pipe.release());
  return {status == 0, text};
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

struct Measured {
  double seconds = 0, peak = 0, rms = 0;
};

/// A number that sox's stat prints after `label`.
double statValue(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::stod(text.substr(text.find(':', at) + 1));
}

Measured measure(const fs::path& wav) {
  Measured m;
  const Output length = run("soxi -D " + quoted(wav));
  EXPECT_TRUE(length.ok) << length.text;
  if (length.ok) m.seconds = std::stod(length.text);
  const Output stat = run("sox " + quoted(wav) + " -n stat");
  EXPECT_TRUE(stat.ok) << stat.text;
  m.peak = std::max(std::fabs(statValue(stat.text, "Maximum amplitude")),
                    std::fabs(statValue(stat.text, "Minimum amplitude")));
  m.rms = statValue(stat.text, "RMS     amplitude");
  return m;
}

/// The samples from `first` on, as sox reads them (-1 .. 1).
std::vector<double> samples(const fs::path& wav, uint32_t first, int count) {
  const Output dat = run("sox " + quoted(wav) + " -t dat - trim " + std::to_string(first) + "s " +
                         std::to_string(count) + "s");
  EXPECT_TRUE(dat.ok) << dat.text;
  std::vector<double> out;
  std::istringstream in(dat.text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream l(line);
    double time = 0, value = 0;
    if (l >> time >> value) out.push_back(value);
  }
  return out;
}

// What the game plays as music, and how long its repeating section may be.
const std::map<std::string, bool> kMusic = {
    {"level1", true},    {"level2", true},    {"level3", true},    {"level4", true},
    {"level5", true},    {"boss", true},      {"theme", true},     {"endless_a", true},
    {"endless_b", true}, {"endless_c", true}, {"endless_d", true}, {"endless_e", true},
    {"levelclear", false},  // a fanfare, played once
};

class SoundAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run("sox --version").ok) << "sox is not installed (scripts/install-deps.sh installs it)";
  }
  static std::vector<std::string> sourceNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kSources))
      if (e.path().extension() == ".sfx" || e.path().extension() == ".tune") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SoundAssetsTest, EverySourceIsRenderedAudibleAndBelowFullScale) {
  const auto names = sourceNames();
  ASSERT_GT(names.size(), 30u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path wav = kRendered / (name + ".wav");
    ASSERT_TRUE(fs::exists(wav));
    const Measured m = measure(wav);
    EXPECT_LT(m.peak, 0.95);   // the soft limit keeps headroom
    EXPECT_GT(m.rms, 0.02);    // something is heard
    if (kMusic.count(name) == 0 && name != "field") {
      EXPECT_GT(m.seconds, 0.03);  // an effect: short, but long enough to hear
      EXPECT_LT(m.seconds, 4.0);
    }
  }
}

TEST_F(SoundAssetsTest, MusicRepeatsASectionOfTwentyToSixtySecondsJoinedOnAZeroCrossing) {
  for (const auto& [name, loops] : kMusic) {
    SCOPED_TRACE(name);
    const fs::path wav = kRendered / (name + ".wav");
    ASSERT_TRUE(fs::exists(wav));
    const Measured m = measure(wav);
    uint32_t start = 0, end = 0;
    const bool hasLoop = readWavLoop(wav.string(), start, end);
    ASSERT_EQ(hasLoop, loops);
    if (!loops) {
      EXPECT_GT(m.seconds, 2.0);
      EXPECT_LT(m.seconds, 8.0);
      continue;
    }
    const double section = (end - start) / 44100.0;
    EXPECT_GE(section, 20.0);
    EXPECT_LE(section, 60.0);
    EXPECT_LE(end / 44100.0, m.seconds + 1e-6);
    EXPECT_LT(start / 44100.0, 10.0);  // an intro, not half the tune

    // The jump goes from the section's last sample to its first: both at (or across) zero.
    const auto last = samples(wav, end - 1, 1), first = samples(wav, start, 1);
    ASSERT_EQ(last.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_LE(std::fabs(last[0]), 0.005);
    EXPECT_LE(std::fabs(first[0]), 0.005);
    // Where the file runs on past the section, it runs on with the section's start again.
    if (end < m.seconds * 44100 - 1) {
      const auto after = samples(wav, end, 1);
      ASSERT_EQ(after.size(), 1u);
      EXPECT_NEAR(after[0], first[0], 1e-4);
    }
  }
}

}  // namespace
}  // namespace zop::test
