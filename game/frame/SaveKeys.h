#pragma once
// Every key the game keeps in the preference store, its type, and the default each reader
// passes. The only other keys are those that scene data configures on preference buttons
// and gates. Getters return the listed default when the key is absent or holds another
// type; setters change memory only (flushing is the caller's).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/online/OnlineBounds.h"

namespace zop::savekeys {

// Every string read here is cut to the bound of its kind, so a store holding a huge value
// (damaged, or written by hand) cannot push it into the game; real values are far inside.
inline constexpr std::size_t kMaxNameChars = online::kMaxTextChars;  ///< player and course names, as the server bounds them
inline constexpr std::size_t kMaxCourseChars = 12300;  ///< one character per cell of the grid, as the builders read
inline constexpr std::size_t kMaxSceneChars = 64;    ///< scene names
inline constexpr std::size_t kMaxLabelChars = 64;    ///< act labels and upload times
inline constexpr std::size_t kMaxIdChars = online::kMaxCourseIdChars;  ///< player and course IDs

/// `prefix` followed by `n` in decimal, no leading zeros: ("Endless", 3) gives "Endless3".
std::string numberedKey(std::string_view prefix, int n);
/// `prefix`, `n` and `suffix`: ("MODE", 2, "STAR") gives "MODE2STAR".
std::string numberedKey(std::string_view prefix, int n, std::string_view suffix);

// ---- Story progress ----
inline constexpr std::string_view kLevel = "LEVEL";
inline constexpr std::string_view kClearLevel = "CLEARLEVEL";
inline constexpr std::string_view kModeStarPrefix = "MODE";
inline constexpr std::string_view kModeStarSuffix = "STAR";
inline constexpr std::string_view kRootLevelPrefix = "RootLevel";
inline constexpr std::string_view kScene = "SCENE";
inline constexpr std::string_view kLevelAct = "LEVELACT";
inline constexpr std::string_view kContinueLevel = "ContinueLevel";

inline constexpr std::string_view kNoContinueScene = "L11";  // SCENE when there is none
inline constexpr std::string_view kFirstActLabel = "LEVEL1-Act1";
inline constexpr std::string_view kActUnavailable = "！取得できませんでした！";

/// Difficulty (0-3) of the current or last run; readers holding the live difficulty pass it.
int level(const PreferenceStore& store, int def = 0);
void setLevel(PreferenceStore& store, int difficulty);
/// Highest difficulty cleared so far (0 also when none is).
int clearLevel(const PreferenceStore& store);
void setClearLevel(PreferenceStore& store, int difficulty);
/// Number of clears of `difficulty` (key MODE<n>STAR).
int modeStars(const PreferenceStore& store, int difficulty);
void setModeStars(PreferenceStore& store, int difficulty, int clears);
/// Index of the branch route taken on `level` (key RootLevel<n>).
int rootLevel(const PreferenceStore& store, int level);
void setRootLevel(PreferenceStore& store, int level, int route);
/// Story scene to resume from; kNoContinueScene when there is none.
std::string scene(const PreferenceStore& store);
void setScene(PreferenceStore& store, std::string_view sceneName);
/// Label of the act last reached; the progress recorder passes its current label.
std::string levelAct(const PreferenceStore& store, std::string_view currentAct = kFirstActLabel);
/// The act label as the share messages read it ("could not be obtained" when absent).
std::string levelActForShare(const PreferenceStore& store);
void setLevelAct(PreferenceStore& store, std::string_view label);
/// Scene that a continue after a game over reloads, as the continue screens read it.
std::string continueLevel(const PreferenceStore& store);
/// The same key as the settings' save summary reads it (another default).
std::string continueLevelForSettings(const PreferenceStore& store);
void setContinueLevel(PreferenceStore& store, std::string_view sceneName);

// ---- The current run ----
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kMiss = "miss";
inline constexpr std::string_view kPlayMinutes = "M";
inline constexpr std::string_view kPlaySeconds = "S";

/// Score of the current run; the score counter passes its in-memory score.
int score(const PreferenceStore& store, int def = 0);
void setScore(PreferenceStore& store, int value);
int coin(const PreferenceStore& store);
void setCoin(PreferenceStore& store, int value);
int miss(const PreferenceStore& store);
void setMiss(PreferenceStore& store, int value);
/// Whole minutes of play time (key M).
int playMinutes(const PreferenceStore& store);
void setPlayMinutes(PreferenceStore& store, int minutes);
/// Seconds within the current minute (key S).
float playSeconds(const PreferenceStore& store);
void setPlaySeconds(PreferenceStore& store, float seconds);

// ---- High scores, indexed by difficulty 0 EASY, 1 NORMAL, 2 HARD, 3 CHAOS ----
inline constexpr int kDifficultyCount = 4;
inline constexpr std::array<std::string_view, kDifficultyCount> kHighScoreKeys{"EZhi", "NOhi",
                                                                                "HAhi", "CHhi"};
inline constexpr std::array<int, kDifficultyCount> kHighScoreDefaults{50000, 250000, 500000,
                                                                      1500000};

/// Key of the best score of `difficulty`; empty for a number outside 0-3.
std::string_view highScoreKey(int difficulty);
/// Best score of `difficulty`; 0 for a number outside 0-3.
int highScore(const PreferenceStore& store, int difficulty);
/// Stores a best score; a difficulty outside 0-3 is logged and ignored.
void setHighScore(PreferenceStore& store, int difficulty, int value);

// ---- Endless mode ----
inline constexpr std::string_view kEndlessPrefix = "Endless";
inline constexpr int kEndlessLastStage = 5;  // stages 1-5 are played; Endless0 is only reset

/// Best distance in metres on endless `stage` (key Endless<n>).
float endlessBest(const PreferenceStore& store, int stage);
void setEndlessBest(PreferenceStore& store, int stage, float metres);

// ---- Course editor and online courses ----
inline constexpr std::string_view kMakeData = "MakeData";
inline constexpr std::string_view kCoursePrefix = "Make";
inline constexpr std::string_view kCourseNamePrefix = "MakeName";
inline constexpr std::string_view kOnlineCourseIdPrefix = "OnlineCID";
inline constexpr std::string_view kOnlineCourseNamePrefix = "OnlineCName";
inline constexpr std::string_view kOnlineUploaderPrefix = "OnlineName";
inline constexpr std::string_view kOnlineStarsPrefix = "Onlinestar";
inline constexpr std::string_view kOnlinePlaysPrefix = "OnlinePlay";
inline constexpr std::string_view kOnlineClearsPrefix = "OnlineClear";
inline constexpr std::string_view kOnlineUploadTimePrefix = "OnlineUploadTime";
inline constexpr std::string_view kLastUploadCourseId = "CID";

inline constexpr std::string_view kNoCourseId = "0000-0000-0000-0000";
inline constexpr std::string_view kNoCourseName = "NoName";
inline constexpr std::string_view kUploadTimeError = "エラー";
inline constexpr int kPastedCourseSlot = 10000;
inline constexpr int kSearchedOnlineEntry = 6;  // entries 1-5 are the rows of the list page

/// Course slot that holds online entry `entry` (its string under Make<10000 + entry>).
constexpr int onlineCourseSlot(int entry) { return kPastedCourseSlot + entry; }

/// Number of the selected course slot.
int makeData(const PreferenceStore& store);
void setMakeData(PreferenceStore& store, int slot);
/// Course string of `slot` (key Make<n>); empty when none.
std::string course(const PreferenceStore& store, int slot);
void setCourse(PreferenceStore& store, int slot, std::string_view courseString);
/// Course name of `slot` (key MakeName<n>).
std::string courseName(const PreferenceStore& store, int slot);
void setCourseName(PreferenceStore& store, int slot, std::string_view name);

/// Fields of online entry `entry` (1-5 list rows, 6 the searched course).
std::string onlineCourseId(const PreferenceStore& store, int entry);
void setOnlineCourseId(PreferenceStore& store, int entry, std::string_view id);
std::string onlineCourseName(const PreferenceStore& store, int entry);
void setOnlineCourseName(PreferenceStore& store, int entry, std::string_view name);
std::string onlineUploader(const PreferenceStore& store, int entry);
void setOnlineUploader(PreferenceStore& store, int entry, std::string_view playerName);
int onlineStars(const PreferenceStore& store, int entry);
void setOnlineStars(PreferenceStore& store, int entry, int stars);
int onlinePlays(const PreferenceStore& store, int entry);
void setOnlinePlays(PreferenceStore& store, int entry, int plays);
int onlineClears(const PreferenceStore& store, int entry);
void setOnlineClears(PreferenceStore& store, int entry, int clears);
std::string onlineUploadTime(const PreferenceStore& store, int entry);
void setOnlineUploadTime(PreferenceStore& store, int entry, std::string_view time);

/// Course ID that the last upload received (key CID).
std::string lastUploadCourseId(const PreferenceStore& store);
void setLastUploadCourseId(PreferenceStore& store, std::string_view id);

// ---- Player identity ----
inline constexpr std::string_view kPlayerId = "ID";
inline constexpr std::string_view kPlayerName = "NAME";
inline constexpr std::string_view kNoPlayerId = "0";
inline constexpr std::string_view kPlayerIdPlaceholder = "0000-0000-0000";
inline constexpr std::string_view kDefaultPlayerName = "Zop";
inline constexpr std::string_view kResultsPlayerName = "zop";
inline constexpr std::string_view kNameSkippingMusicSwitch = "HushM";
inline constexpr std::string_view kNameVibratingOnExplosion = "ピカリモグラダンス";

/// The player ID; kNoPlayerId when none has been made.
std::string playerId(const PreferenceStore& store);
/// The player ID as the identity screen reads it, with the blank-ID placeholder as default.
std::string playerIdOrPlaceholder(const PreferenceStore& store);
void setPlayerId(PreferenceStore& store, std::string_view id);
/// The player name as most screens read it.
std::string playerName(const PreferenceStore& store);
/// The player name as the result screen and share messages read it (lower-case default).
std::string playerNameForResults(const PreferenceStore& store);
void setPlayerName(PreferenceStore& store, std::string_view name);

// ---- Controls and display ----
inline constexpr std::string_view kSoftKey = "SoftKey";
inline constexpr std::string_view kGyro = "Gyro";
inline constexpr std::string_view kMappedPrefix = "Mapped";
inline constexpr std::string_view kVSync = "vSync";
inline constexpr std::string_view kFullScreen = "full";
inline constexpr std::string_view kScreen = "SCREEN";
inline constexpr std::string_view kAds = "Ads";

inline constexpr float kGyroDefault = 1.0f;
inline constexpr int kMappedJump = 0, kMappedAttack = 1, kMappedDash = 2;

/// Control scheme: 0 tilt (keyboard on desktop), 1 on-screen keys, 2 right Joy-Con.
int softKey(const PreferenceStore& store);
void setSoftKey(PreferenceStore& store, int scheme);
/// Tilt sensitivity.
float gyro(const PreferenceStore& store);
void setGyro(PreferenceStore& store, float sensitivity);
/// Input button number (0-15) bound to `action` (kMappedJump, kMappedAttack, kMappedDash).
int mapped(const PreferenceStore& store, int action);
void setMapped(PreferenceStore& store, int action, int button);
/// 1 turns vertical sync off; 0 keeps it on.
int vSync(const PreferenceStore& store);
void setVSync(PreferenceStore& store, int value);
/// 1 starts the game in full screen.
int fullScreen(const PreferenceStore& store);
void setFullScreen(PreferenceStore& store, int value);
/// Resolution preset 0-6.
int screenPreset(const PreferenceStore& store);
void setScreenPreset(PreferenceStore& store, int preset);
/// Pending choice for the continue-with-adverts screen; 0 when none.
int ads(const PreferenceStore& store);
void setAds(PreferenceStore& store, int choice);

// ---- Sound (kept by save deletion, like the display settings) ----
inline constexpr std::string_view kVolume = "Volume";
inline constexpr std::string_view kVolumeBalance = "VolumeBalance";

inline constexpr float kVolumeDefault = 1.0f;
inline constexpr float kVolumeBalanceDefault = 0.0f;

/// Master volume, 0 (silent) to 1; an odd stored value reads as the nearest sound one.
float volume(const PreferenceStore& store);
void setVolume(PreferenceStore& store, float value);
/// Music against effects: -1 music only, 0 both at full, 1 effects only.
float volumeBalance(const PreferenceStore& store);
void setVolumeBalance(PreferenceStore& store, float value);

// ---- Save deletion ----
struct SavedValue {
  std::string key;
  PreferenceStore::Value value;
};

/// What save deletion writes, in the order it writes it.
const std::vector<SavedValue>& saveDeletionList();
/// Writes saveDeletionList() in order, then flushes; every other key keeps its value. When
/// the write fails the store keeps its old values, and the result is false.
[[nodiscard]] bool applySaveDeletion(PreferenceStore& store);

}  // namespace zop::savekeys
