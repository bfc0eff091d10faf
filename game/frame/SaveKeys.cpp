/*
 * Gives typed access to the preference store: a getter reads one key with the default for a
 * missing value and, for strings, a length cut, and its setter writes the same key with the same
 * type. Numbered families, such as the stage records, build their key on each call. The store is
 * handed in every time, so the only state held here is the fixed deletion list. High-score
 * difficulties are range checked and the two sound values are clamped; other numbers pass through
 * as given. Setters leave the flush to the caller, while applySaveDeletion commits by itself.
 */
#include "game/frame/SaveKeys.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/Log.h"
#include "game/course/CourseFormat.h"

namespace zop::savekeys {
// The header spells the bound as a plain 12300, so this stops the build if the grid changes size
// without it. With a bound that is too small, course() would cut the end off a full course string.
static_assert(kMaxCourseChars == static_cast<std::size_t>(course::kWidth * course::kRows));
namespace {
// Two defaults for the one ContinueLevel key: while it is absent the continue screens get Stage1
// and the settings summary gets Level1, so the two cannot be merged without changing what one of
// them reads.
constexpr std::string_view kContinueLevelDefault = "Stage1";
constexpr std::string_view kContinueLevelSettingsDefault = "Level1";

// The finite test must come first: std::clamp hands a NaN straight back, and an infinity would
// become an end of the range. Between 0 and 1 with default 1, 1.7 gives 1, -0.2 gives 0 and NaN
// gives 1.
float clampedOr(float v, float lo, float hi, float def) { return std::isfinite(v) ? std::clamp(v, lo, hi) : def; }

// Guards each lookup by a caller's number in the four-entry high-score arrays: 0 to 3 pass, -1 and
// 4 do not.
bool isDifficulty(int difficulty) {
  return difficulty >= 0 && difficulty < kDifficultyCount;
}
}  // namespace

// The number is not checked, so a negative one keeps its sign: ("Endless", -1) gives "Endless-1",
// a key of its own.
std::string numberedKey(std::string_view prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}

std::string numberedKey(std::string_view prefix, int n, std::string_view suffix) {
  std::string key = numberedKey(prefix, n);
  key += suffix;
  return key;
}

// ---- Story progress ----
int level(const PreferenceStore& store, int def) { return store.getInt(kLevel, def); }
void setLevel(PreferenceStore& store, int difficulty) { store.setInt(kLevel, difficulty); }
int clearLevel(const PreferenceStore& store) { return store.getInt(kClearLevel, 0); }
void setClearLevel(PreferenceStore& store, int difficulty) {
  store.setInt(kClearLevel, difficulty);
}
// Unlike the high scores, the difficulty is not checked here: any number simply forms a key, and
// one never written reads 0.
int modeStars(const PreferenceStore& store, int difficulty) {
  return store.getInt(numberedKey(kModeStarPrefix, difficulty, kModeStarSuffix), 0);
}
void setModeStars(PreferenceStore& store, int difficulty, int clears) {
  store.setInt(numberedKey(kModeStarPrefix, difficulty, kModeStarSuffix), clears);
}
int rootLevel(const PreferenceStore& store, int level) {
  return store.getInt(numberedKey(kRootLevelPrefix, level), 0);
}
void setRootLevel(PreferenceStore& store, int level, int route) {
  store.setInt(numberedKey(kRootLevelPrefix, level), route);
}
// The length cut belongs to reading. The setters here pass the whole string to the store, so a
// scene name over 64 characters comes back shortened.
std::string scene(const PreferenceStore& store) {
  return store.getString(kScene, kNoContinueScene, kMaxSceneChars);
}
void setScene(PreferenceStore& store, std::string_view sceneName) {
  store.setString(kScene, sceneName);
}
// While nothing is stored the caller gets its own label back, so a progress recorder that passes
// its current act sees no change.
std::string levelAct(const PreferenceStore& store, std::string_view currentAct) {
  return store.getString(kLevelAct, currentAct, kMaxLabelChars);
}
std::string levelActForShare(const PreferenceStore& store) {
  return store.getString(kLevelAct, kActUnavailable, kMaxLabelChars);
}
void setLevelAct(PreferenceStore& store, std::string_view label) {
  store.setString(kLevelAct, label);
}
std::string continueLevel(const PreferenceStore& store) {
  return store.getString(kContinueLevel, kContinueLevelDefault, kMaxSceneChars);
}
std::string continueLevelForSettings(const PreferenceStore& store) {
  return store.getString(kContinueLevel, kContinueLevelSettingsDefault, kMaxSceneChars);
}
void setContinueLevel(PreferenceStore& store, std::string_view sceneName) {
  store.setString(kContinueLevel, sceneName);
}

// ---- The current run ----
int score(const PreferenceStore& store, int def) { return store.getInt(kScore, def); }
void setScore(PreferenceStore& store, int value) { store.setInt(kScore, value); }
int coin(const PreferenceStore& store) { return store.getInt(kCoin, 0); }
void setCoin(PreferenceStore& store, int value) { store.setInt(kCoin, value); }
int miss(const PreferenceStore& store) { return store.getInt(kMiss, 0); }
void setMiss(PreferenceStore& store, int value) { store.setInt(kMiss, value); }
int playMinutes(const PreferenceStore& store) { return store.getInt(kPlayMinutes, 0); }
void setPlayMinutes(PreferenceStore& store, int minutes) { store.setInt(kPlayMinutes, minutes); }
float playSeconds(const PreferenceStore& store) { return store.getFloat(kPlaySeconds, 0.0f); }
void setPlaySeconds(PreferenceStore& store, float seconds) {
  store.setFloat(kPlaySeconds, seconds);
}

// ---- High scores ----
std::string_view highScoreKey(int difficulty) {
  // The view points at a constant, so it stays valid however long the caller keeps it.
  return isDifficulty(difficulty) ? kHighScoreKeys[difficulty] : std::string_view{};
}
int highScore(const PreferenceStore& store, int difficulty) {
  // Out of range is not the same as unset: with nothing stored, difficulty 1 reads 250000, while
  // difficulty 4 reads 0. Without this test the next line would index past the arrays.
  if (!isDifficulty(difficulty)) return 0;
  return store.getInt(kHighScoreKeys[difficulty], kHighScoreDefaults[difficulty]);
}
void setHighScore(PreferenceStore& store, int difficulty, int value) {
  // The check comes before the array lookup, so a bad difficulty leaves the store untouched.
  if (!isDifficulty(difficulty)) {
    logParts("High score for unknown difficulty ", difficulty, " ignored");
    return;
  }
  store.setInt(kHighScoreKeys[difficulty], value);
}

// ---- Endless mode ----
float endlessBest(const PreferenceStore& store, int stage) {
  return store.getFloat(numberedKey(kEndlessPrefix, stage), 0.0f);
}
void setEndlessBest(PreferenceStore& store, int stage, float metres) {
  store.setFloat(numberedKey(kEndlessPrefix, stage), metres);
}

// ---- Course editor and online courses ----
int makeData(const PreferenceStore& store) { return store.getInt(kMakeData, 0); }
void setMakeData(PreferenceStore& store, int slot) { store.setInt(kMakeData, slot); }
std::string course(const PreferenceStore& store, int slot) {
  // Online courses come through here too: entry 3 has slot 10000 + 3, so its string lies under
  // Make10003. Only its length is bounded here; the content is not checked.
  return store.getString(numberedKey(kCoursePrefix, slot), "", kMaxCourseChars);
}
void setCourse(PreferenceStore& store, int slot, std::string_view courseString) {
  store.setString(numberedKey(kCoursePrefix, slot), courseString);
}
std::string courseName(const PreferenceStore& store, int slot) {
  return store.getString(numberedKey(kCourseNamePrefix, slot), kNoCourseName, kMaxNameChars);
}
void setCourseName(PreferenceStore& store, int slot, std::string_view name) {
  store.setString(numberedKey(kCourseNamePrefix, slot), name);
}

std::string onlineCourseId(const PreferenceStore& store, int entry) {
  // The online fields of one entry are separate keys joined only by the number: entry 3 uses
  // OnlineCID3, OnlineCName3 and so on. A caller filling a row has to set each of them, or the row
  // mixes old and new values.
  return store.getString(numberedKey(kOnlineCourseIdPrefix, entry), kNoCourseId, kMaxIdChars);
}
void setOnlineCourseId(PreferenceStore& store, int entry, std::string_view id) {
  store.setString(numberedKey(kOnlineCourseIdPrefix, entry), id);
}
std::string onlineCourseName(const PreferenceStore& store, int entry) {
  return store.getString(numberedKey(kOnlineCourseNamePrefix, entry), kNoCourseName, kMaxNameChars);
}
void setOnlineCourseName(PreferenceStore& store, int entry, std::string_view name) {
  store.setString(numberedKey(kOnlineCourseNamePrefix, entry), name);
}
std::string onlineUploader(const PreferenceStore& store, int entry) {
  return store.getString(numberedKey(kOnlineUploaderPrefix, entry), kDefaultPlayerName, kMaxNameChars);
}
void setOnlineUploader(PreferenceStore& store, int entry, std::string_view playerName) {
  store.setString(numberedKey(kOnlineUploaderPrefix, entry), playerName);
}
int onlineStars(const PreferenceStore& store, int entry) {
  return store.getInt(numberedKey(kOnlineStarsPrefix, entry), 0);
}
void setOnlineStars(PreferenceStore& store, int entry, int stars) {
  store.setInt(numberedKey(kOnlineStarsPrefix, entry), stars);
}
int onlinePlays(const PreferenceStore& store, int entry) {
  return store.getInt(numberedKey(kOnlinePlaysPrefix, entry), 0);
}
void setOnlinePlays(PreferenceStore& store, int entry, int plays) {
  store.setInt(numberedKey(kOnlinePlaysPrefix, entry), plays);
}
int onlineClears(const PreferenceStore& store, int entry) {
  return store.getInt(numberedKey(kOnlineClearsPrefix, entry), 0);
}
void setOnlineClears(PreferenceStore& store, int entry, int clears) {
  store.setInt(numberedKey(kOnlineClearsPrefix, entry), clears);
}
std::string onlineUploadTime(const PreferenceStore& store, int entry) {
  // A missing time reads as the error word, so it can be shown as it is but must not be parsed as
  // a time.
  return store.getString(numberedKey(kOnlineUploadTimePrefix, entry), kUploadTimeError, kMaxLabelChars);
}
void setOnlineUploadTime(PreferenceStore& store, int entry, std::string_view time) {
  store.setString(numberedKey(kOnlineUploadTimePrefix, entry), time);
}

std::string lastUploadCourseId(const PreferenceStore& store) {
  return store.getString(kLastUploadCourseId, kNoCourseId, kMaxIdChars);
}
void setLastUploadCourseId(PreferenceStore& store, std::string_view id) {
  store.setString(kLastUploadCourseId, id);
}

// ---- Player identity ----
std::string playerId(const PreferenceStore& store) {
  // Code that tests for kNoPlayerId has to read through this getter, since the next one returns
  // the placeholder while the key is absent.
  return store.getString(kPlayerId, kNoPlayerId, kMaxIdChars);
}
std::string playerIdOrPlaceholder(const PreferenceStore& store) {
  // The placeholder appears only while the key is absent. Save deletion stores "0", and from then
  // on this returns "0" as well.
  return store.getString(kPlayerId, kPlayerIdPlaceholder, kMaxIdChars);
}
void setPlayerId(PreferenceStore& store, std::string_view id) { store.setString(kPlayerId, id); }
std::string playerName(const PreferenceStore& store) {
  return store.getString(kPlayerName, kDefaultPlayerName, kMaxNameChars);
}
std::string playerNameForResults(const PreferenceStore& store) {
  // The lower-case default likewise needs an absent key: after a save deletion, which stores
  // "Zop", the results read "Zop".
  return store.getString(kPlayerName, kResultsPlayerName, kMaxNameChars);
}
void setPlayerName(PreferenceStore& store, std::string_view name) {
  store.setString(kPlayerName, name);
}

// ---- Controls and display ----
int softKey(const PreferenceStore& store) { return store.getInt(kSoftKey, 0); }
void setSoftKey(PreferenceStore& store, int scheme) { store.setInt(kSoftKey, scheme); }
float gyro(const PreferenceStore& store) { return store.getFloat(kGyro, kGyroDefault); }
void setGyro(PreferenceStore& store, float sensitivity) { store.setFloat(kGyro, sensitivity); }
int mapped(const PreferenceStore& store, int action) {
  return store.getInt(numberedKey(kMappedPrefix, action), 0);
}
void setMapped(PreferenceStore& store, int action, int button) {
  store.setInt(numberedKey(kMappedPrefix, action), button);
}
int vSync(const PreferenceStore& store) { return store.getInt(kVSync, 0); }
void setVSync(PreferenceStore& store, int value) { store.setInt(kVSync, value); }
int fullScreen(const PreferenceStore& store) { return store.getInt(kFullScreen, 0); }
void setFullScreen(PreferenceStore& store, int value) { store.setInt(kFullScreen, value); }
int screenPreset(const PreferenceStore& store) { return store.getInt(kScreen, 0); }
void setScreenPreset(PreferenceStore& store, int preset) { store.setInt(kScreen, preset); }
int ads(const PreferenceStore& store) { return store.getInt(kAds, 0); }
void setAds(PreferenceStore& store, int choice) { store.setInt(kAds, choice); }

// ---- Sound ----
float volume(const PreferenceStore& store) {
  // Clamped on reading as well as on writing, because the stored number may not have come from
  // setVolume. A stored NaN reads as full volume, not silence.
  return clampedOr(store.getFloat(kVolume, kVolumeDefault), 0, 1, kVolumeDefault);
}
void setVolume(PreferenceStore& store, float value) {
  store.setFloat(kVolume, clampedOr(value, 0, 1, kVolumeDefault));
}
float volumeBalance(const PreferenceStore& store) {
  // A stored -3 reads as -1, music only, while NaN reads as 0, the middle.
  return clampedOr(store.getFloat(kVolumeBalance, kVolumeBalanceDefault), -1, 1, kVolumeBalanceDefault);
}
void setVolumeBalance(PreferenceStore& store, float value) {
  store.setFloat(kVolumeBalance, clampedOr(value, -1, 1, kVolumeBalanceDefault));
}

// ---- Save deletion ----
const std::vector<SavedValue>& saveDeletionList() {
  // Built once, on the first call, and never changed after, so the returned reference stays valid
  // for the rest of the program. A key that should be reset by save deletion has to be added here.
  static const std::vector<SavedValue> list = [] {
    std::vector<SavedValue> out;
    // Best scores go back to their starting values, not to zero: EZhi becomes 50000 and CHhi
    // 1500000.
    for (int d = 0; d < kDifficultyCount; ++d)
      out.push_back({std::string(kHighScoreKeys[d]), kHighScoreDefaults[d]});
    out.push_back({std::string(kLevel), 0});
    out.push_back({std::string(kClearLevel), 0});
    out.push_back({std::string(kGyro), kGyroDefault});
    // The explicit std::string is needed: a string_view does not convert to one by itself, and
    // applySaveDeletion looks for a std::string in the value.
    out.push_back({std::string(kPlayerId), std::string(kNoPlayerId)});
    for (int d = 0; d < kDifficultyCount; ++d)
      out.push_back({numberedKey(kModeStarPrefix, d, kModeStarSuffix), 0});
    // The bound is inclusive, giving six keys, Endless0 to Endless5. The f in 0.0f matters: the
    // value's type decides which setter runs, and a key holding an int would not count as a float
    // for endlessBest.
    for (int stage = 0; stage <= kEndlessLastStage; ++stage)
      out.push_back({numberedKey(kEndlessPrefix, stage), 0.0f});
    out.push_back({std::string(kPlayerName), std::string(kDefaultPlayerName)});
    out.push_back({std::string(kSoftKey), 0});
    return out;
  }();
  return list;
}

bool applySaveDeletion(PreferenceStore& store) {
  // All the writes sit in one commit, so a failed flush cannot leave half of the save reset. They
  // go through the store handed to the callback, and the result of the commit is the result of the
  // deletion.
  return store.commit([](PreferenceStore& s) {
    for (const auto& [key, value] : saveDeletionList()) {
      // The type held in the value picks the setter, so the key keeps the type its getter asks
      // for. The last branch assumes a string: std::get throws for anything else, so a list entry
      // of a new type needs its own branch.
      if (const auto* i = std::get_if<std::int32_t>(&value)) s.setInt(key, *i);
      else if (const auto* f = std::get_if<float>(&value)) s.setFloat(key, *f);
      else s.setString(key, std::get<std::string>(value));
    }
  });
}

}  // namespace zop::savekeys
