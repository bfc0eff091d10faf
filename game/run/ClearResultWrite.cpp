/*
 * Turns a finished run into its result screen. start() copies the stored name, score, level and
 * misses and TimerScript's time into fields, fills the text lines, then derives three part marks
 * whose mean picks the grade. message() builds the share text from those same fields, so it
 * depends on start() having run. One grade index serves two tables, words and pictures, and each
 * use checks it against its own table's size.
 */
#include "game/run/ClearResultWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/run/TimerScript.h"
#include "game/share/ShareSheet.h"
#include "game/share/シェアするやつ.h"

using namespace zop;

namespace {
constexpr const char* kLabels[] = {"LEVEL:EASY", "LEVEL:NORMAL", "LEVEL:HARD", "LEVEL:CHAOS"};

void show(const CompRef<Text>& t, std::string s) {
  if (Text* text = t.get()) text->text = std::move(s);
}
}  // namespace

// Each minute costs 2.5: 20 minutes give 100, 60 give 0, and longer runs go negative.
float ClearResultWrite::timeMark(int minutes) { return std::min(150.0f - 2.5f * static_cast<float>(minutes), 150.0f); }

// The bands join without a jump: 9 misses give 57 and 10 give 50, 19 give 32 and 20 give 30.
// Changing one slope means shifting the next band's constant as well.
float ClearResultWrite::missMark(int misses) {
  if (misses <= 9) return 120.0f - 7.0f * static_cast<float>(misses);
  if (misses <= 19) return 70.0f - 2.0f * static_cast<float>(misses);
  return 50.0f - static_cast<float>(misses);
}

float ClearResultWrite::scoreMark(float score, int level, bool record) {
  // Level 0 needs its own divisor because the other branch divides by the level. 250000 points on
  // level 0 give 50; level 2 takes 1100000 for the same mark.
  float mark = level == 0 ? score / 5000.0f : score / 11000.0f / static_cast<float>(level);
  return record ? mark + 20.0f : mark;
}

int ClearResultWrite::gradeIndex(float overall, size_t count) {
  const int i = static_cast<int>(std::floor(overall / 10.0f));
  // Very long runs and huge scores fall outside the table: the nearest grade stands for them.
  if (count == 0) return i;
  // The empty table has to be handled before this: the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  return std::clamp(i, 0, static_cast<int>(count) - 1);
}

std::string ClearResultWrite::screenshotName(const LocalTime& t, const std::filesystem::path& folder) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d.%02d.%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  const std::string base = std::string("ScreenShot") + stamp;
  // A capture is written at the end of its frame: names handed out but not written yet count
  // as taken too, so two presses in one frame keep both pictures.
  static std::set<std::filesystem::path> issued;
  std::string name = base + ".png";
  std::error_code ec;
  // With the error_code overload a failed lookup counts as "not taken" instead of throwing.
  const auto taken = [&](const std::string& n) { return std::filesystem::exists(folder / n, ec) || issued.count(folder / n); };
  for (int n = 2; taken(name) && n < 1000; ++n) name = base + " (" + std::to_string(n) + ").png";
  issued.insert(folder / name);
  return name;
}

std::string ClearResultWrite::message() const {
  const std::string grade = i >= 0 && static_cast<size_t>(i) < 総合評価.size() ? 総合評価[i] : "";
  return "【ゾップの冒険 v." + OS::Ver + "】" + Playername + "さんが" + Levelnow + "モードをクリアしました!\n" +
         "クリアタイム:" + std::to_string(M) + "分" + std::to_string(S) + "秒\n" +
         "スコア:" + シェアするやつ::number(score) + "点\n" + "ミスした回数:" + std::to_string(miss) + "回\n" +
         "総合評価:『" + grade + "』\n" + "#ゾップの冒険 #ZopsAdventure ";
}

void ClearResultWrite::start() {
  const PreferenceStore& store = world().prefs();
  Playername = savekeys::playerNameForResults(store);
  show(NAME, "NAME:" + Playername);
  show(VERSION, "v." + OS::Ver);
  score = static_cast<float>(savekeys::score(store));
  Level = savekeys::level(store, CallStage1Script::level);
  miss = savekeys::miss(store);
  M = TimerScript::minute;
  S = TimerScript::outputsecond;
  show(TIME, "TIME:" + std::to_string(M) + "m " + std::to_string(S) + "s");
  time100 = timeMark(M);
  show(MISS, "MISS:" + std::to_string(miss));
  if (Level >= 0 && Level < 4) {
    Hiscore = static_cast<float>(savekeys::highScore(store, Level));
    show(LEVEL, kLabels[Level]);
    Levelnow = シェアするやつ::modeName(Level);
  }
  show(SCORE, "SCORE:" + シェアするやつ::number(score));
  // HiScoreScript stores a record while the run is still going, so here a record shows as
  // equality, not as a larger score.
  const bool record = score == Hiscore;
  score100 = scoreMark(score, Level, record);
  if (record) log("newrecord");
  miss100 = missMark(miss);
  // Example: 20 minutes, 3 misses and a record 250000 on level 0 give 100, 99 and 70, a mean of
  // about 89.7 and so index 8.
  Hyouka100 = (miss100 + score100 + time100) / 3.0f;
  i = gradeIndex(Hyouka100, std::max(総合評価.size(), 総合評価アルファベット.size()));
  if (Entity* e = 総合評価表示.get())
    if (auto* image = e->get<Image>(); image && i >= 0 && static_cast<size_t>(i) < 総合評価アルファベット.size())
      image->sprite = 総合評価アルファベット[i];
  if (i >= 0 && static_cast<size_t>(i) < 総合評価.size()) show(gradeText, 総合評価[i]);
}

void ClearResultWrite::Share() { startRoutine(share::shareSoon(world(), [this] { return message(); })); }

Routine ClearResultWrite::screenshot() {
  if (Device* d = world().services().device) {
    const LocalTime now = world().services().clock ? world().services().clock->now() : LocalTime{};
    // The picture is written at the end of the frame: the line says what the write did. An
    // earlier line is not part of the new picture.
    show(ssText, "");
    // The callback keeps its own copy of the text reference, so it needs nothing from this
    // component when the write ends.
    d->captureScreen(screenshotName(now, d->dataFolder()),
                     [note = ssText](bool saved) { show(note, saved ? kScreenshotSaved : kScreenshotFailed); });
  }
  co_await endOfFrame();
}

ZOP_COMPONENT(ClearResultWrite)
