/*
 * Pins down how save data is named, typed, defaulted, cut and deleted, so that a change to the key
 * registry that would lose a player's existing save fails here. The accessors are free functions
 * over a PreferenceStore, and the tests compare what they return with the raw entries the store
 * holds. Most cases are tables of small lambdas, run in a loop that names the failing key or
 * reader. Nearly everything happens in memory; the last test also loads the file again to check
 * what reached the disk.
 */
#include "game/frame/SaveKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace zop::savekeys {
namespace {

using Value = PreferenceStore::Value;

// Gives each test an empty store in a folder of its own and keeps the log off stderr while the
// test runs. The destructor turns that output back on, because the setting is global and would
// otherwise carry over into later tests.
class SaveKeysTest : public ::testing::Test {
 protected:
  SaveKeysTest() : store_(folder_.path() / "preferences.json") { setLogToStderr(false); }
  ~SaveKeysTest() override { setLogToStderr(true); }

  // Declared before store_ because members are built in this order: the store's path is taken from
  // the folder. Destruction runs the other way, so the store goes before its folder does.
  test::TempFolder folder_;
  PreferenceStore store_;
};

TEST_F(SaveKeysTest, NumberedKeysAppendThePlainDecimalNumber) {
  EXPECT_EQ(numberedKey("Endless", 3), "Endless3");
  EXPECT_EQ(numberedKey("MODE", 2, "STAR"), "MODE2STAR");
  EXPECT_EQ(numberedKey("Make", 10006), "Make10006");
  EXPECT_EQ(numberedKey("RootLevel", 0), "RootLevel0");
  // A local slot seen as an online entry gives a negative number, whose key never exists.
  EXPECT_EQ(numberedKey("OnlineCID", 3 - 10000), "OnlineCID-9997");
  // This is the number in Make10006 above, so the course text of the searched entry shares the
  // Make keys with local courses, told apart only by its high slot number.
  EXPECT_EQ(onlineCourseSlot(kSearchedOnlineEntry), 10006);
}

// Each accessor must reach the exact stored name with the exact type: other builds and
// earlier saves know the keys only by these names.
TEST_F(SaveKeysTest, SettersWriteTheRegisteredNameAndType) {
  // One setter call with the single entry it must leave behind. The literal fixes the expected
  // type as well as the amount: minutes are the int 12, while seconds are the float 30.5f.
  struct Case {
    std::function<void(PreferenceStore&)> set;
    std::string key;
    Value value;
  };
  // A new setter needs a row here. For numbered keys the argument shows up in the name, as in
  // setModeStars(s, 2, 4), where 2 goes into MODE2STAR and 4 is the value stored.
  const std::vector<Case> cases = {
      {[](auto& s) { setLevel(s, 2); }, "LEVEL", 2},
      {[](auto& s) { setClearLevel(s, 3); }, "CLEARLEVEL", 3},
      {[](auto& s) { setModeStars(s, 2, 4); }, "MODE2STAR", 4},
      {[](auto& s) { setRootLevel(s, 2, 1); }, "RootLevel2", 1},
      {[](auto& s) { setScene(s, "L23"); }, "SCENE", std::string("L23")},
      {[](auto& s) { setLevelAct(s, "LEVEL2A-Act3"); }, "LEVELACT", std::string("LEVEL2A-Act3")},
      {[](auto& s) { setContinueLevel(s, "L21"); }, "ContinueLevel", std::string("L21")},
      {[](auto& s) { setScore(s, 1200); }, "Score", 1200},
      {[](auto& s) { setCoin(s, 30); }, "Coin", 30},
      {[](auto& s) { setMiss(s, 1); }, "miss", 1},
      {[](auto& s) { setPlayMinutes(s, 12); }, "M", 12},
      {[](auto& s) { setPlaySeconds(s, 30.5f); }, "S", 30.5f},
      {[](auto& s) { setHighScore(s, 0, 1); }, "EZhi", 1},
      {[](auto& s) { setHighScore(s, 1, 2); }, "NOhi", 2},
      {[](auto& s) { setHighScore(s, 2, 3); }, "HAhi", 3},
      {[](auto& s) { setHighScore(s, 3, 4); }, "CHhi", 4},
      {[](auto& s) { setEndlessBest(s, 3, 120.5f); }, "Endless3", 120.5f},
      {[](auto& s) { setMakeData(s, 10003); }, "MakeData", 10003},
      {[](auto& s) { setCourse(s, 10006, "c"); }, "Make10006", std::string("c")},
      {[](auto& s) { setCourseName(s, 4, "n"); }, "MakeName4", std::string("n")},
      {[](auto& s) { setOnlineCourseId(s, 6, "id"); }, "OnlineCID6", std::string("id")},
      {[](auto& s) { setOnlineCourseName(s, 1, "n"); }, "OnlineCName1", std::string("n")},
      {[](auto& s) { setOnlineUploader(s, 2, "u"); }, "OnlineName2", std::string("u")},
      {[](auto& s) { setOnlineStars(s, 3, 9); }, "Onlinestar3", 9},
      {[](auto& s) { setOnlinePlays(s, 4, 8); }, "OnlinePlay4", 8},
      {[](auto& s) { setOnlineClears(s, 5, 7); }, "OnlineClear5", 7},
      {[](auto& s) { setOnlineUploadTime(s, 6, "t"); }, "OnlineUploadTime6", std::string("t")},
      {[](auto& s) { setLastUploadCourseId(s, "cid"); }, "CID", std::string("cid")},
      {[](auto& s) { setPlayerId(s, "2648-4437-4405"); }, "ID", std::string("2648-4437-4405")},
      {[](auto& s) { setPlayerName(s, "HushM"); }, "NAME", std::string("HushM")},
      {[](auto& s) { setSoftKey(s, 2); }, "SoftKey", 2},
      {[](auto& s) { setGyro(s, 0.5f); }, "Gyro", 0.5f},
      {[](auto& s) { setMapped(s, kMappedDash, 15); }, "Mapped2", 15},
      {[](auto& s) { setVSync(s, 1); }, "vSync", 1},
      {[](auto& s) { setFullScreen(s, 1); }, "full", 1},
      {[](auto& s) { setScreenPreset(s, 6); }, "SCREEN", 6},
      {[](auto& s) { setAds(s, 3); }, "Ads", 3},
      {[](auto& s) { setVolume(s, 0.7f); }, "Volume", 0.7f},
      {[](auto& s) { setVolumeBalance(s, -0.25f); }, "VolumeBalance", -0.25f},
  };
  for (const auto& c : cases) {
    // A new store for each row makes the count below meaningful: exactly one entry means the
    // setter wrote its own key and nothing beside it. With a shared store, a setter that also
    // touched a second key could go unnoticed.
    PreferenceStore store(folder_.path() / "unused.json");
    c.set(store);
    ASSERT_EQ(store.entries().size(), 1u) << c.key;
    const auto it = store.entries().find(c.key);
    // This has to be an ASSERT, since the next line dereferences the iterator. It ends the whole
    // test at the first missing key, whereas a wrong value only fails its row and lets the loop go
    // on.
    ASSERT_NE(it, store.entries().end()) << c.key;
    EXPECT_EQ(it->second, c.value) << c.key;
  }
}

// Readers supply these values themselves when a key is absent. The defaults are therefore part of
// the behaviour a new player sees, and changing one also changes what older saves without that key
// show.
TEST_F(SaveKeysTest, AFreshStoreReadsTheFirstRunDefaults) {
  EXPECT_EQ(level(store_), 0);
  EXPECT_EQ(clearLevel(store_), 0);
  EXPECT_EQ(modeStars(store_, 3), 0);
  EXPECT_EQ(rootLevel(store_, 2), 0);
  EXPECT_EQ(scene(store_), "L11");
  EXPECT_EQ(score(store_), 0);
  EXPECT_EQ(coin(store_), 0);
  EXPECT_EQ(miss(store_), 0);
  EXPECT_EQ(playMinutes(store_), 0);
  EXPECT_EQ(playSeconds(store_), 0.0f);
  // High scores are the one group here whose default depends on the index: each difficulty starts
  // from its own target, not from 0.
  EXPECT_EQ(highScore(store_, 0), 50000);
  EXPECT_EQ(highScore(store_, 1), 250000);
  EXPECT_EQ(highScore(store_, 2), 500000);
  EXPECT_EQ(highScore(store_, 3), 1500000);
  EXPECT_EQ(endlessBest(store_, 5), 0.0f);
  EXPECT_EQ(makeData(store_), 0);
  EXPECT_EQ(course(store_, 1), "");
  EXPECT_EQ(courseName(store_, 1), "NoName");
  EXPECT_EQ(onlineCourseId(store_, 1), "0000-0000-0000-0000");
  EXPECT_EQ(onlineCourseName(store_, 1), "NoName");
  EXPECT_EQ(onlineUploader(store_, 1), "Zop");
  EXPECT_EQ(onlineStars(store_, 1), 0);
  EXPECT_EQ(onlinePlays(store_, 1), 0);
  EXPECT_EQ(onlineClears(store_, 1), 0);
  EXPECT_EQ(onlineUploadTime(store_, 1), "エラー");
  EXPECT_EQ(lastUploadCourseId(store_), "0000-0000-0000-0000");
  EXPECT_EQ(softKey(store_), 0);
  EXPECT_EQ(gyro(store_), 1.0f);
  EXPECT_EQ(mapped(store_, kMappedJump), 0);
  EXPECT_EQ(vSync(store_), 0);
  EXPECT_EQ(fullScreen(store_), 0);
  EXPECT_EQ(screenPreset(store_), 0);
  EXPECT_EQ(ads(store_), 0);
  EXPECT_EQ(volume(store_), 1.0f);
  EXPECT_EQ(volumeBalance(store_), 0.0f);
  // Checked after all the reads above, so a reader that stored its default on first use would be
  // caught. Such a write would freeze today's default into the save.
  EXPECT_TRUE(store_.entries().empty()) << "reads never write";
}

// Several readers share one key but fall back differently. With no ID stored, playerId gives "0"
// while playerIdOrPlaceholder gives "0000-0000-0000"; once an ID is stored, both return it.
TEST_F(SaveKeysTest, EachReaderKeepsItsOwnDefaultUntilAValueIsStored) {
  struct Case {
    const char* reader;
    std::function<std::string(const PreferenceStore&)> read;
    std::string freshValue;
  };
  // The order of the rows matters, because the second pass matches them by index with the stored
  // list further down. The readers that take a second argument use it as the fallback: level(s, 2)
  // reads "2" on an empty store.
  const std::vector<Case> cases = {
      {"level", [](auto& s) { return std::to_string(level(s)); }, "0"},
      {"level with live difficulty", [](auto& s) { return std::to_string(level(s, 2)); }, "2"},
      {"score", [](auto& s) { return std::to_string(score(s)); }, "0"},
      {"score with counter", [](auto& s) { return std::to_string(score(s, 700)); }, "700"},
      {"levelAct", [](auto& s) { return levelAct(s); }, "LEVEL1-Act1"},
      {"levelAct with current act", [](auto& s) { return levelAct(s, "LEVEL3-Act2"); },
       "LEVEL3-Act2"},
      {"levelActForShare", [](auto& s) { return levelActForShare(s); }, "！取得できませんでした！"},
      {"continueLevel", [](auto& s) { return continueLevel(s); }, "Stage1"},
      {"continueLevelForSettings", [](auto& s) { return continueLevelForSettings(s); }, "Level1"},
      {"playerId", [](auto& s) { return playerId(s); }, "0"},
      {"playerIdOrPlaceholder", [](auto& s) { return playerIdOrPlaceholder(s); },
       "0000-0000-0000"},
      {"playerName", [](auto& s) { return playerName(s); }, "Zop"},
      {"playerNameForResults", [](auto& s) { return playerNameForResults(s); }, "zop"},
  };
  // This pass has to come before the setters below, while the store is still empty and each
  // fallback shows.
  for (const auto& c : cases) EXPECT_EQ(c.read(store_), c.freshValue) << c.reader;

  setLevel(store_, 3);
  setScore(store_, 41);
  setLevelAct(store_, "LEVEL5-Act1");
  setContinueLevel(store_, "L31");
  setPlayerId(store_, "1960-1610-0200");
  setPlayerName(store_, "Mia");
  // One expected text per row of cases, in the same order, so a stored value must win over each
  // fallback: level(s, 2) now gives "3", not "2". A row added to cases needs its entry here too,
  // or stored[i] would read past the end.
  const std::vector<std::string> stored = {"3",           "3",           "41",          "41",
                                           "LEVEL5-Act1", "LEVEL5-Act1", "LEVEL5-Act1", "L31",
                                           "L31",         "1960-1610-0200", "1960-1610-0200",
                                           "Mia",         "Mia"};
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].read(store_), stored[i]) << cases[i].reader;
}

// A string read back is cut to its kind's bound, never inside a character; real values, up to
// a full course string, come back whole.
TEST_F(SaveKeysTest, EveryStringReadIsBoundedByItsKind) {
  // The key is written raw through the store while the value is read through the accessor, so the
  // cut is proved to happen on reading. Keys with two readers appear twice, as each reader must
  // apply the bound itself.
  struct Case {
    const char* key;
    std::function<std::string(const PreferenceStore&)> get;
    std::size_t bound;
  };
  const Case cases[] = {
      {"SCENE", [](auto& s) { return scene(s); }, kMaxSceneChars},
      {"LEVELACT", [](auto& s) { return levelAct(s); }, kMaxLabelChars},
      {"LEVELACT", [](auto& s) { return levelActForShare(s); }, kMaxLabelChars},
      {"ContinueLevel", [](auto& s) { return continueLevel(s); }, kMaxSceneChars},
      {"ContinueLevel", [](auto& s) { return continueLevelForSettings(s); }, kMaxSceneChars},
      {"Make3", [](auto& s) { return course(s, 3); }, kMaxCourseChars},
      {"MakeName3", [](auto& s) { return courseName(s, 3); }, kMaxNameChars},
      {"OnlineCID2", [](auto& s) { return onlineCourseId(s, 2); }, kMaxIdChars},
      {"OnlineCName2", [](auto& s) { return onlineCourseName(s, 2); }, kMaxNameChars},
      {"OnlineName2", [](auto& s) { return onlineUploader(s, 2); }, kMaxNameChars},
      {"OnlineUploadTime2", [](auto& s) { return onlineUploadTime(s, 2); }, kMaxLabelChars},
      {"CID", [](auto& s) { return lastUploadCourseId(s); }, kMaxIdChars},
      {"ID", [](auto& s) { return playerId(s); }, kMaxIdChars},
      {"ID", [](auto& s) { return playerIdOrPlaceholder(s); }, kMaxIdChars},
      {"NAME", [](auto& s) { return playerName(s); }, kMaxNameChars},
      {"NAME", [](auto& s) { return playerNameForResults(s); }, kMaxNameChars},
  };
  // Alternates a one-byte and a three-byte character, so bytes and characters differ: text(4) is
  // "aゾaゾ", 4 characters in 8 bytes. A bound that counted bytes would cut such a value short or
  // split a character.
  auto text = [](std::size_t chars) {
    std::string out;
    for (std::size_t i = 0; i < chars; ++i) out += i % 2 ? "ゾ" : "a";
    return out;
  };
  const std::string huge = text(4'000'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string atBound = text(c.bound);
    // The bound is inclusive, so a value of exactly that many characters must come back unchanged.
    store_.setString(c.key, atBound);
    EXPECT_TRUE(c.get(store_) == atBound) << "a value at the bound is whole";
    // The same prefix followed by four million more characters must read back as the prefix alone.
    store_.setString(c.key, atBound + huge);
    const std::string read = c.get(store_);
    // Sizes are compared first, and the texts only as a bool, so that a failure prints two numbers
    // instead of megabytes of text.
    EXPECT_EQ(read.size(), atBound.size());
    EXPECT_TRUE(read == atBound);
  }
  EXPECT_GE(kMaxNameChars, 12u) << "the name field takes 12";
}

// Valid difficulties are 0 to 3, and the test steps over both ends. An unknown one has an empty
// key, reads as 0 and is not written, so a bad index cannot leave a stray entry in the save.
TEST_F(SaveKeysTest, DifficultiesOutsideTheFourAreHarmless) {
  EXPECT_EQ(highScoreKey(4), "");
  EXPECT_EQ(highScore(store_, -1), 0);
  setHighScore(store_, 4, 99);
  EXPECT_TRUE(store_.entries().empty());
}

TEST_F(SaveKeysTest, SaveDeletionListIsTheDocumentedSequence) {
  // The order is compared as well as the content, so moving an entry in the list fails even if the
  // set of keys stays the same. The values are the first-run defaults, written out with their
  // types: 0.0f for the Endless times but 0 for the stars.
  const std::vector<std::pair<std::string, Value>> expected = {
      {"EZhi", 50000},      {"NOhi", 250000},     {"HAhi", 500000},    {"CHhi", 1500000},
      {"LEVEL", 0},         {"CLEARLEVEL", 0},    {"Gyro", 1.0f},      {"ID", std::string("0")},
      {"MODE0STAR", 0},     {"MODE1STAR", 0},     {"MODE2STAR", 0},    {"MODE3STAR", 0},
      {"Endless0", 0.0f},   {"Endless1", 0.0f},   {"Endless2", 0.0f},  {"Endless3", 0.0f},
      {"Endless4", 0.0f},   {"Endless5", 0.0f},   {"NAME", std::string("Zop")},
      {"SoftKey", 0},
  };
  const auto& list = saveDeletionList();
  // Must stop the test on a mismatch, because the loop indexes expected by the length of the other
  // list.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].key, expected[i].first) << i;
    EXPECT_EQ(list[i].value, expected[i].second) << expected[i].first;
  }
}

// Fills the store with values that differ from the defaults, runs the deletion, then checks the
// two halves separately: listed keys hold their reset value, and the rest hold what they had.
TEST_F(SaveKeysTest, SaveDeletionResetsProgressAndKeepsEverythingElse) {
  // Every key of the registry holds a non-default value before the deletion.
  for (int d = 0; d < kDifficultyCount; ++d) {
    setHighScore(store_, d, 9999999);
    setModeStars(store_, d, 5);
  }
  // The last stage is itself a valid stage, hence the <= here; the deletion list covers Endless0
  // to Endless5.
  for (int stage = 0; stage <= kEndlessLastStage; ++stage) setEndlessBest(store_, stage, 321.5f);
  setLevel(store_, 3);
  setClearLevel(store_, 3);
  setGyro(store_, 2.5f);
  setPlayerId(store_, "2648-4437-4405");
  setPlayerName(store_, "ピカリモグラダンス");
  setSoftKey(store_, 2);

  // From here on the keys are not in the deletion list and must survive: the continue point,
  // counters, courses, button mapping, and the display and sound settings.
  setRootLevel(store_, 2, 1);
  setScene(store_, "L23");
  setLevelAct(store_, "LEVEL2A-Act3");
  setContinueLevel(store_, "L21");
  setScore(store_, 12345);
  setCoin(store_, 60);
  setMiss(store_, 2);
  setPlayMinutes(store_, 7);
  setPlaySeconds(store_, 12.25f);
  setMakeData(store_, 3);
  setCourse(store_, 3, "course text");
  setCourseName(store_, 3, "わたしのコース");
  setCourse(store_, onlineCourseSlot(1), "online text");
  setOnlineCourseId(store_, 1, "2648-4437-4405-0003");
  setOnlineStars(store_, 1, 4);
  setLastUploadCourseId(store_, "2648-4437-4405-0003");
  for (int a : {kMappedJump, kMappedAttack, kMappedDash}) setMapped(store_, a, 10 + a);
  setVSync(store_, 1);
  setFullScreen(store_, 1);
  setScreenPreset(store_, 4);
  setAds(store_, 2);
  setVolume(store_, 0.4f);
  setVolumeBalance(store_, 0.5f);

  // A copy taken before the deletion. Removing the listed keys leaves just the entries that must
  // not change, so a key added to the list later moves to the other half by itself.
  PreferenceStore::Entries untouched = store_.entries();
  for (const auto& entry : saveDeletionList()) untouched.erase(entry.key);

  ASSERT_TRUE(applySaveDeletion(store_));

  for (const auto& entry : saveDeletionList()) {
    const auto it = store_.entries().find(entry.key);
    ASSERT_NE(it, store_.entries().end()) << entry.key;
    EXPECT_EQ(it->second, entry.value) << entry.key;
  }
  for (const auto& [key, value] : untouched) EXPECT_EQ(store_.entries().at(key), value) << key;
  // The two groups have no key in common, so their sizes add up to the whole store. A larger count
  // would mean the deletion had created an entry that neither loop looks at.
  EXPECT_EQ(store_.entries().size(), untouched.size() + saveDeletionList().size());
  for (int d = 0; d < kDifficultyCount; ++d)
    EXPECT_EQ(highScore(store_, d), kHighScoreDefaults[d]);
  EXPECT_EQ(playerName(store_), "Zop");
  EXPECT_EQ(playerId(store_), "0");

  // The deletion is on disk, not just in memory.
  EXPECT_FALSE(store_.dirty());
  // A second store on the same file sees only what was written, so equal entries prove that every
  // value and type survived the trip through the file.
  PreferenceStore reread(store_.file());
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.entries(), store_.entries());
}

}  // namespace
}  // namespace zop::savekeys
