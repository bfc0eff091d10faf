#pragma once
// The result screen of a cleared difficulty: the six result lines, the part marks for time,
// score and misses, the overall grade with its word and picture, and the share and screenshot
// buttons.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/platform/Clock.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Text.h"

class ClearResultWrite final : public zop::Component {
 public:
  zop::CompRef<zop::Text> LEVEL, SCORE, TIME, MISS, VERSION, NAME;
  std::vector<std::string> 総合評価;
  std::vector<zop::SpriteRef> 総合評価アルファベット;
  zop::EntityRef 総合評価表示;
  zop::CompRef<zop::Text> gradeText;  ///< shows the grade word (our screen's own addition)
  zop::CompRef<zop::Text> ssText;     ///< says whether the screenshot was saved (our own addition too)
  float score = 0;
  float Hiscore = 0;
  int Level = 0;
  int miss = 0;
  std::string Playername;
  std::string Levelnow;
  int i = 0;
  float time100 = 0, score100 = 0, miss100 = 0, Hyouka100 = 0;
  int M = 0, S = 0;

  void start() override;
  void Share();
  void SS() { startRoutine(screenshot()); }

  static float timeMark(int minutes);
  static float missMark(int misses);
  /// The score mark of a difficulty; a run that holds (or ties) the record gains 20.
  static float scoreMark(float score, int level, bool record);
  /// The grade index of an overall mark, kept inside a table of `count` grades.
  static int gradeIndex(float overall, size_t count);
  /// "ScreenShot2025-03-09 14.05.33.png", or with " (2)", " (3)" ... when that file is taken.
  static std::string screenshotName(const zop::LocalTime& now, const std::filesystem::path& folder);
  static constexpr const char* kScreenshotSaved = "スクリーンショットを 保存しました";
  static constexpr const char* kScreenshotFailed = "スクリーンショットを 保存できませんでした…";
  /// The share text of the result.
  std::string message() const;

  static void reflect(zop::Reflector<ClearResultWrite>& r) {
    r.field("LEVEL", &ClearResultWrite::LEVEL)
        .field("SCORE", &ClearResultWrite::SCORE)
        .field("TIME", &ClearResultWrite::TIME)
        .field("MISS", &ClearResultWrite::MISS)
        .field("VERSION", &ClearResultWrite::VERSION)
        .field("NAME", &ClearResultWrite::NAME)
        .field("総合評価", &ClearResultWrite::総合評価)
        .field("総合評価アルファベット", &ClearResultWrite::総合評価アルファベット)
        .field("総合評価表示", &ClearResultWrite::総合評価表示)
        .field("gradeText", &ClearResultWrite::gradeText)
        .field("ssText", &ClearResultWrite::ssText)
        .field("score", &ClearResultWrite::score)
        .field("Hiscore", &ClearResultWrite::Hiscore)
        .field("Level", &ClearResultWrite::Level)
        .field("miss", &ClearResultWrite::miss)
        .field("Playername", &ClearResultWrite::Playername)
        .field("Levelnow", &ClearResultWrite::Levelnow)
        .field("i", &ClearResultWrite::i)
        .field("time100", &ClearResultWrite::time100)
        .field("score100", &ClearResultWrite::score100)
        .field("miss100", &ClearResultWrite::miss100)
        .field("Hyouka100", &ClearResultWrite::Hyouka100)
        .field("M", &ClearResultWrite::M)
        .field("S", &ClearResultWrite::S)
        .call("Share", &ClearResultWrite::Share)
        .call("SS", &ClearResultWrite::SS);
  }

 private:
  zop::Routine screenshot();
};
