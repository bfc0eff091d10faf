// The result screen's marks and grade, the live high scores and their labels, the share
// messages of the story, the endless run and the result, and the screenshot names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/platform/Records.h"
#include "engine/ui/Text.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/frame/OS.h"
#include "game/run/ClearResultWrite.h"
#include "game/run/HiScoreScript.h"
#include "game/run/HiscoreWrite.h"
#include "game/run/ScoreScript.h"
#include "game/run/TimerScript.h"
#include "game/share/シェアするやつ.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Calls the mark functions directly, with no world running. The miss cases sit on both sides of 10
// and 20, where a table can slip by one: 9 misses give 57 and 10 give 50, 19 give 32 and 20 give
// 30.
TEST(ResultMarks, FollowTheTablesAndTheExample) {
  struct Case { const char* what; float got, want; };
  for (const Case& c : {Case{"0 minutes", ClearResultWrite::timeMark(0), 150}, Case{"10 minutes", ClearResultWrite::timeMark(10), 125},
                        Case{"60 minutes", ClearResultWrite::timeMark(60), 0}, Case{"0 misses", ClearResultWrite::missMark(0), 120},
                        Case{"9 misses", ClearResultWrite::missMark(9), 57}, Case{"10 misses", ClearResultWrite::missMark(10), 50},
                        Case{"19 misses", ClearResultWrite::missMark(19), 32}, Case{"20 misses", ClearResultWrite::missMark(20), 30},
                        Case{"EASY 50000 tied", ClearResultWrite::scoreMark(50000, 0, true), 30},
                        Case{"HARD 44000", ClearResultWrite::scoreMark(44000, 2, false), 2}}) {
    EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
  }
  const float normal = ClearResultWrite::scoreMark(250000, 1, true);
  EXPECT_NEAR(normal, 42.7f, 0.05f);
  // The overall mark is the plain mean of the three marks: (120 + 42.7 + 125) / 3 = 95.9, which
  // picks index 9 out of twelve grades.
  const float overall = (ClearResultWrite::missMark(0) + normal + ClearResultWrite::timeMark(10)) / 3;
  EXPECT_NEAR(overall, 95.9f, 0.05f);
  EXPECT_EQ(ClearResultWrite::gradeIndex(overall, 12), 9);
  // Past the table either way, the nearest grade stands in.
  EXPECT_EQ(ClearResultWrite::gradeIndex(-12, 12), 0);
  // Twelve grades have the indexes 0 to 11, so a mark of 250 is held at 11 instead of running off
  // the end of the list.
  EXPECT_EQ(ClearResultWrite::gradeIndex(250, 12), 11);
}

class ResultScreenTest : public GameFixture {
 protected:
  // The LEVEL text starts as "LEVEL:?" so that a test can tell an untouched label from one the
  // screen wrote. The grade words carry their own index, so the word found in a message tells
  // which index chose it.
  ResultScreenTest() {
    rooms({"Room", "Title", "Stage"});
    scene("RESULT", R"([{"name": "Result", "components": [{"type": "ClearResultWrite", "fields": {
        "NAME": {"entity": "n"}, "VERSION": {"entity": "v"}, "LEVEL": {"entity": "l"}, "SCORE": {"entity": "s"},
        "TIME": {"entity": "t"}, "MISS": {"entity": "m"}, "総合評価": ["w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"],
        "ssText": {"entity": "ss"}}}]},
      {"name": "SS", "id": "ss", "components": [{"type": "Text"}]},
      {"name": "N", "id": "n", "components": [{"type": "Text"}]}, {"name": "V", "id": "v", "components": [{"type": "Text"}]},
      {"name": "L", "id": "l", "components": [{"type": "Text", "fields": {"text": "LEVEL:?"}}]},
      {"name": "S", "id": "s", "components": [{"type": "Text"}]}, {"name": "T", "id": "t", "components": [{"type": "Text"}]},
      {"name": "M", "id": "m", "components": [{"type": "Text"}]}])");
  }
  // Everything the screen reads as it starts has to be in place before RESULT is loaded, so the
  // world boots in a bare room first. Of the two frames at the end, one brings the scene in and
  // the next lets its entities start.
  void result(int level, int score, int misses, int minutes, int seconds) {
    start("Room");
    OS::Ver = "1.0";  // after the start, which puts the class-wide values back
    prefs().setInt("LEVEL", level);
    prefs().setInt("Score", score);
    prefs().setInt("miss", misses);
    TimerScript::minute = minutes;
    TimerScript::outputsecond = seconds;
    world().scenes().load("RESULT");
    frames(2);
  }
  ClearResultWrite& screen() { return component<ClearResultWrite>("Result"); }
};

// Takes the figures of the marks example through the real screen: 250000 on NORMAL ties the
// default record for 42.7, no misses give 120 and ten minutes give 125, so the mean of 95.9 must
// again end at grade 9.
TEST_F(ResultScreenTest, ShowsTheSixLinesAndGradesTheRun) {
  result(1, 250000, 0, 10, 7);
  prefs().setInt("NOhi", 0);  // after the screen started: it read the default record
  EXPECT_EQ(text("N"), "NAME:zop");
  EXPECT_EQ(text("V"), "v.1.0");
  EXPECT_EQ(text("L"), "LEVEL:NORMAL");
  EXPECT_EQ(text("S"), "SCORE:250000");
  EXPECT_EQ(text("T"), "TIME:10m 7s");
  EXPECT_EQ(text("M"), "MISS:0");
  EXPECT_TRUE(logged("newrecord")) << "250000 is NORMAL's record until beaten";
  EXPECT_EQ(screen().i, 9);
  prefs().setString("NAME", "Zop");
  // The stored name and the screen's own copy are both changed, so the message says Zop whichever
  // of the two it reads.
  screen().Playername = "Zop";
  const std::string first = screen().message().substr(0, screen().message().find('\n'));
  EXPECT_EQ(first, "【ゾップの冒険 v.1.0】ZopさんがNORMALモードをクリアしました!");
  // The word w9 ties the message to index 9 checked above. The hashtags must follow on the next
  // line, with a space after the last one.
  EXPECT_NE(screen().message().find("総合評価:『w9』\n#ゾップの冒険 #ZopsAdventure "), std::string::npos);
}

// 80 misses in 90 minutes with no score push the mean below zero, which must still give grade 0
// and not a negative index. Difficulty 7 has no name and no record, so both stay empty instead of
// being borrowed from another difficulty.
TEST_F(ResultScreenTest, AnUnknownDifficultyAndEndlessRunsStayInsideTheGrades) {
  result(7, 0, 80, 90, 0);
  EXPECT_EQ(text("L"), "LEVEL:?") << "left as the scene set it";
  EXPECT_EQ(screen().Levelnow, "");
  EXPECT_EQ(screen().Hiscore, 0);
  EXPECT_LT(screen().Hyouka100, 0);
  EXPECT_EQ(screen().i, 0);
}

TEST_F(ResultScreenTest, ShareAndScreenshotGoThroughTheDevice) {
  result(0, 1000, 1, 2, 3);
  screen().Share();
  // The share is looked for 1.2 s after the call, so it may reach the device with a delay up to
  // that long. Exactly one must have arrived by then.
  seconds(1.2);
  auto shares = host->records().of("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"], screen().message());
  // The clock of the fixture starts at 2026-12-23 12:00:00 and runs with the frames.
  screen().SS();
  // Both pictures are asked for within one frame, before the first is written at the frame's end,
  // so the second name has to differ although the clock has not moved.
  screen().SS();
  frames(2);
  const auto shots = host->records().of("screenshot");
  ASSERT_EQ(shots.size(), 2u);
  const std::string first = std::filesystem::path(shots[0]["path"].get<std::string>()).filename().string();
  const std::string second = std::filesystem::path(shots[1]["path"].get<std::string>()).filename().string();
  // The first 24 characters end after the hour. Minutes and seconds depend on how many frames have
  // run, so for them only the length of the name is compared.
  EXPECT_EQ(first.substr(0, 24), "ScreenShot2026-12-23 12.");
  EXPECT_EQ(first.size(), std::string("ScreenShot2026-12-23 12.00.01.png").size());
  // Dropping the last 4 characters removes ".png", so the number goes between the time and the
  // extension.
  EXPECT_EQ(second, first.substr(0, first.size() - 4) + " (2).png") << "the same second keeps both pictures";
}

TEST_F(ResultScreenTest, TheScreenshotButtonSaysWhetherThePictureWasSaved) {
  result(0, 1000, 1, 2, 3);
  EXPECT_EQ(text("SS"), "");
  screen().SS();
  frames(1);
  EXPECT_EQ(text("SS"), ClearResultWrite::kScreenshotSaved);
  const auto shots = host->records().of("screenshot");
  ASSERT_EQ(shots.size(), 1u);
  // A recorded request alone would not show that a picture exists, so the file itself is opened up
  // to its size.
  EXPECT_GT(std::filesystem::file_size(shots[0]["path"].get<std::string>()), 0u);
  // The data folder is gone before the end of the frame, when the picture is written.
  screen().SS();
  // The folder goes after SS() has accepted the request, so it is the writing that fails and the
  // text has to report it a frame later.
  std::filesystem::remove_all(temp.path() / "data");
  frames(1);
  EXPECT_EQ(text("SS"), ClearResultWrite::kScreenshotFailed);
  // Asked again with the folder still missing, it is refused at once.
  component<Text>("SS").text.clear();
  // The text was emptied just before, otherwise the failure message of the previous attempt would
  // satisfy the check below.
  screen().SS();
  frames(1);
  EXPECT_EQ(text("SS"), ClearResultWrite::kScreenshotFailed);
  std::filesystem::create_directories(temp.path() / "data");
}

TEST(ScreenshotName, SkipsNamesTaken) {
  TempFolder temp;
  const LocalTime t{2025, 3, 9, 14, 5, 33};
  // Month, day and minute have one digit here and must be padded to two, which keeps all names the
  // same length.
  EXPECT_EQ(ClearResultWrite::screenshotName(t, temp.path()), "ScreenShot2025-03-09 14.05.33.png");
  std::ofstream(temp.path() / "ScreenShot2025-03-09 14.05.34.png") << "x";
  // What counts is that a file of that name exists in the folder; its content does not matter.
  EXPECT_EQ(ClearResultWrite::screenshotName({2025, 3, 9, 14, 5, 34}, temp.path()), "ScreenShot2025-03-09 14.05.34 (2).png");
}

class HighScoreTest : public GameFixture {
 protected:
  // "Label" sets no flag and so shows the 50000 of EASY, while "Both" sets two flags to show which
  // one decides.
  HighScoreTest() {
    scene("Stage", R"([{"name": "Hi", "components": [{"type": "HiScoreScript"}]},
      {"name": "Label", "components": [{"type": "Text"}, {"type": "HiscoreWrite"}]},
      {"name": "Both", "components": [{"type": "Text"}, {"type": "HiscoreWrite", "fields": {"normal": true, "chaos": true}}]}])");
    rooms({"Title", "Level2"});
  }
};

TEST_F(HighScoreTest, FollowsTheScoreLiveOnceTheRecordIsReachedAndReloadsOnTheTitle) {
  start("Stage");
  prefs().setInt("LEVEL", 1);
  frames(1);
  EXPECT_EQ(component<Text>("Label").text, "Hi:50000") << "a fresh install";
  EXPECT_EQ(component<Text>("Both").text, "Hi:1500000") << "the last flag set wins";
  ScoreScript::score = 200000;
  frames(1);
  // 200000 is below NORMAL's default of 250000, so the record stays and nothing is stored: the
  // default comes from the code, not from the prefs.
  EXPECT_EQ(HiScoreScript::normalhigh, 250000);
  EXPECT_FALSE(prefs().has("NOhi"));
  // The first score only equals the record and is stored all the same. From there each higher
  // score must reach both the class-wide value and the prefs within one frame.
  for (int s : {250000, 250100, 260000}) {
    ScoreScript::score = s;
    frames(1);
    EXPECT_EQ(HiScoreScript::normalhigh, s);
    EXPECT_EQ(prefs().getInt("NOhi", 0), s);
  }
  EXPECT_EQ(component<HiScoreScript>("Hi").normalnow, 260000);
  // The record entity lives on; on the title it reads the stored records and clears the runs.
  world().scenes().load("Title");
  frames(2);
  // Stored once the title is already running, so the record must be read again there and not just
  // on arrival. 1234 is lower than the 260000 held before, so the stored value replaces it and no
  // maximum is taken.
  prefs().setInt("NOhi", 1234);
  frames(1);
  EXPECT_EQ(HiScoreScript::normalhigh, 1234);
  EXPECT_EQ(component<HiScoreScript>("Hi").normalnow, 0);
  prefs().setInt("LEVEL", 9);
  world().scenes().load("Level2");
  frames(2);
  ScoreScript::score = 9999999;
  frames(1);
  EXPECT_EQ(HiScoreScript::normalhigh, 1234) << "an unknown difficulty records nothing";
}

class ShareTest : public GameFixture {
 protected:
  ShareTest() {
    scene("Story", R"([{"name": "S", "components": [{"type": "シェアするやつ"}]}])");
    scene("Endless", R"([{"name": "S", "components": [{"type": "シェアするやつ", "fields": {"Endless": true}}]}])");
    rooms({"Room"});
  }
  void begin() {
    start("Room");
    OS::Ver = "1.2.3";  // after the start, which puts the class-wide values back
  }
  // Each call loads the scene anew and returns the component of that load. Take the reference
  // again after another open, as the old one belongs to the scene that was left.
  シェアするやつ& open(const std::string& scene) {
    go(scene);
    return component<シェアするやつ>("S");
  }
};

TEST_F(ShareTest, StoryMessagesCarryTheRunsFigures) {
  begin();
  prefs().setString("NAME", "Zop");
  prefs().setInt("LEVEL", 1);
  prefs().setString("LEVELACT", "LEVEL2A-Act1");
  prefs().setInt("Score", 12345);
  prefs().setInt("miss", 2);
  TimerScript::minute = 5;
  TimerScript::outputsecond = 7;
  auto& s = open("Story");
  // The name, difficulty, act, score and misses come from the prefs, the time from TimerScript's
  // class-wide values, so all are set before the panel opens.
  const std::string want =
      "【ゾップの冒険 v.1.2.3 ストーリーモード】ZopさんがNORMALモードでLEVEL2A-Act1まで到達しました!\n現在のタイム:5分7秒\n"
      "スコア:12345点\nミスした回数:2回\n#ゾップの冒険 #ZopsAdventure ";
  EXPECT_EQ(s.storyMessage(), want);
  EXPECT_TRUE(logged(want));
  s.Share();
  seconds(1.1);
  auto shares = host->records().of("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"], want);
  EXPECT_FALSE(shares[0]["url"].get<std::string>().empty()) << "the store page goes with it";

  // No name, an unknown difficulty, no act label.
  prefs().remove("NAME");
  prefs().setInt("LEVEL", 7);
  prefs().remove("LEVELACT");
  auto& t = open("Story");
  EXPECT_EQ(t.storyMessage().substr(0, t.storyMessage().find('\n')),
            "【ゾップの冒険 v.1.2.3 ストーリーモード】zopさんがモードで！取得できませんでした！まで到達しました!");
}

TEST_F(ShareTest, EndlessMessagesWriteTheDistanceWithOneDecimal) {
  begin();
  EndlessManagerScript::到達距離 = 57.0f;
  EndlessManagerScript::ThisStageLevel = 3;
  auto& s = open("Endless");
  EXPECT_EQ(s.endlessMessage(), "【ゾップの冒険 v.1.2.3 エンドレスモード】zopさんがLEVEL3で57.0m地点まで到達しました!\n#ゾップの冒険 #ZopsAdventure ");
  // The run may go on after the panel opened: the share reads the distance again.
  EndlessManagerScript::到達距離 = 123.46f;
  // ShareE() takes the distance afresh into the panel's score before it builds the text, and
  // 123.46 is rounded to 123.5, not cut to 123.4.
  s.ShareE();
  seconds(1.1);
  auto shares = host->records().of("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_NE(shares[0]["text"].get<std::string>().find("LEVEL3で123.5m地点"), std::string::npos);
  // Written straight into score, which endlessMessage() formats. Both values would print as "-0.0"
  // with plain one-decimal formatting, so the sign has to be dropped.
  for (float zero : {-0.0f, -0.04f}) {  // a run that ended at its start
    s.score = zero;
    EXPECT_NE(s.endlessMessage().find("LEVEL3で0.0m地点"), std::string::npos) << zero;
  }
  // Unlike the endless distance, number() writes a decimal only where there is one: 12345 stays
  // whole. Ten million must come out in full digits, not in exponent form.
  struct Case { float value; const char* number; };
  for (Case c : {Case{12345, "12345"}, Case{1234.5f, "1234.5"}, Case{0, "0"}, Case{10000000, "10000000"}})
    EXPECT_EQ(シェアするやつ::number(c.value), c.number);
}

}  // namespace
}  // namespace zop::test
