/*
 * Exercises a store of integers, floats and strings that lives in memory and is written to a
 * checksummed JSON file, using real files in a temporary folder. A typical test writes a good
 * file, damages it or its folder, and then opens a fresh store on the same path, so that what is
 * checked came from disk. Loading falls back from the main file to the ".bak" beside it and moves
 * damaged files to numbered ".damaged-" names; flushing keeps the previous good file as the
 * backup. When a write fails, memory must stay as it was and remain dirty. The fixture gathers log
 * lines, so that tests can check for a complaint or for silence, and two tables of damaging
 * functions feed the parameterised tests.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Value = PreferenceStore::Value;

// Binary mode keeps the bytes as they are, with no newline translation. A file that cannot be
// opened gives an empty string, the same as an empty file, so a test that must tell them apart
// asks fs::exists or uses snapshot.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces whatever the file held. The length comes from the view, so NUL bytes are written too,
// and the parent folder must already exist.
void writeBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path sibling(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  // += joins the text to the last name, giving "preferences.json.bak"; the / operator would make a
  // path inside "preferences.json" instead.
  p += suffix;
  return p;
}

// What a path holds, so evidence can be compared before and after it was moved.
std::string snapshot(const fs::path& p) {
  if (fs::is_directory(p)) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(p))
      names.push_back(e.path().filename().string() + "=" + readBytes(e.path()));
    // A directory_iterator has no fixed order, so without sorting two snapshots of the same folder
    // could differ.
    std::sort(names.begin(), names.end());
    std::string out = "dir:";
    for (const auto& n : names) out += n + ";";
    return out;
  }
  // The prefix keeps an empty file, "file:", apart from one that does not exist.
  return fs::exists(p) ? "file:" + readBytes(p) : "<absent>";
}

// The file as the store writes it, built by hand: FNV-1a 64 over the compact "entries".
std::string preferenceFile(const json& entries, int version = 1) {
  std::uint64_t hash = 14695981039346656037ull;
  // The bytes must be unsigned: as a signed char, a UTF-8 byte such as 0xE3 would be sign-extended
  // and flip the upper bits of the hash, giving another checksum for any Japanese text.
  for (const unsigned char c : entries.dump()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits, padded with zeros, and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  // Only the entries are hashed, so this document may be laid out on one line although the store's
  // own files have spaces in them; the checksum still matches.
  const json doc = {
      {"format", "zop-preferences"}, {"version", version}, {"checksum", hex}, {"entries", entries}};
  return doc.dump();
}

// Stricter than ==: the types must agree, so integer 3 is not float 3, and floats are compared by
// their bits, so -0.0f is not 0.0f. NaN counts as equal to NaN, which == would deny.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    if (std::isnan(*f)) return std::isnan(g);
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
  }
  return a == b;
}

// Equal sizes plus each expected key found mean the key sets are the same, so extra entries in the
// actual store are noticed as well. The ASSERT leaves only this helper; the calling test goes on.
void expectSameEntries(const PreferenceStore& actual, const PreferenceStore& expected) {
  EXPECT_EQ(actual.entries().size(), expected.entries().size());
  for (const auto& [key, value] : expected.entries()) {
    const auto it = actual.entries().find(key);
    ASSERT_NE(it, actual.entries().end()) << key;
    EXPECT_TRUE(sameValue(it->second, value)) << key;
  }
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Lines go to the fixture and not to stderr, as many tests provoke complaints on purpose.
  PreferenceStoreTest() {
    setLogToStderr(false);
    logId_ = addLogObserver([this](std::string_view line) { lines_.emplace_back(line); });
  }
  // The observer holds this fixture's address, and both settings outlive the fixture. Undoing them
  // here runs before lines_ is destroyed, so no later line is written to a dead vector.
  ~PreferenceStoreTest() override {
    removeLogObserver(logId_);
    setLogToStderr(true);
  }

  fs::path file() const { return folder_.path() / "preferences.json"; }
  fs::path backup() const { return sibling(file(), ".bak"); }
  // Numbers start at 1 and rise with each further damaged file, so setAside(1) is the earliest
  // evidence.
  fs::path setAside(int n) const { return sibling(file(), ".damaged-" + std::to_string(n)); }

  // Saves a store holding `coins`; a second call leaves the first as the backup.
  void writeGood(int coins) {
    PreferenceStore store(file());
    store.load();
    store.setInt("coins", coins);
    ASSERT_TRUE(store.flush());
  }

  // Looks through everything logged since the fixture was built; nothing clears the lines between
  // the steps of a test.
  bool logged(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }

  test::TempFolder folder_;
  std::vector<std::string> lines_;
  int logId_ = 0;
};

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsExactly) {
  const std::vector<std::pair<std::string, Value>> cases = {
      {"zero", 0},
      {"negative", -30},
      {"intMin", std::numeric_limits<std::int32_t>::min()},
      {"intMax", std::numeric_limits<std::int32_t>::max()},
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negativeZero", -0.0f},
      {"tiniest", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"empty", std::string()},
      {"japanese", std::string("ゾップの冒険！取得できませんでした")},
      {"emoji", std::string("\xF0\x9F\x98\x80")},
      {"escapes", std::string("quote\" back\\slash\nnew\ttab\x01")},
      {"embeddedNul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      {"名前", std::string("ピカリモグラダンス")},
      {"", std::string("empty key")},
  };
  PreferenceStore written(file());
  for (const auto& [key, value] : cases) {
    // The type held by the variant picks the setter, so the literals above matter: 0 is stored as
    // an integer and 0.1f as a float.
    if (const auto* i = std::get_if<std::int32_t>(&value)) written.setInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value)) written.setFloat(key, *f);
    else written.setString(key, std::get<std::string>(value));
  }
  ASSERT_TRUE(written.flush());

  PreferenceStore read(file());
  ASSERT_TRUE(read.load());
  // This comparison is by bits, so the file must hold enough digits for 0.1f, the smallest
  // denormal and negative zero to come back unchanged.
  expectSameEntries(read, written);
  EXPECT_EQ(read.getString("japanese", ""), "ゾップの冒険！取得できませんでした");
  EXPECT_EQ(read.getInt("intMin", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_FALSE(read.dirty());
  // A clean save and load says nothing at all, even with the empty key and control characters
  // among the entries.
  EXPECT_TRUE(lines_.empty());
}

// Types are never converted on reading. The integer 7 read as a float gives the caller's 9.0f, not
// 7.0f, and a float read as a string gives "d", not "2.5".
TEST_F(PreferenceStoreTest, ReadsGiveTheCallersDefaultWhenAbsentOrOfAnotherType) {
  PreferenceStore store(file());
  store.setInt("int", 7);
  store.setFloat("float", 2.5f);
  store.setString("string", "Zop");

  EXPECT_EQ(store.getInt("absent", -4), -4);
  EXPECT_EQ(store.getFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(store.getString("absent", "zop"), "zop");
  EXPECT_EQ(store.getFloat("int", 9.0f), 9.0f);
  EXPECT_EQ(store.getString("int", "d"), "d");
  EXPECT_EQ(store.getInt("float", 3), 3);
  EXPECT_EQ(store.getString("float", "d"), "d");
  EXPECT_EQ(store.getInt("string", 3), 3);
  EXPECT_EQ(store.getFloat("string", 9.0f), 9.0f);
  EXPECT_TRUE(store.has("int"));
  EXPECT_FALSE(store.has("absent"));
}

// A key has one entry whatever its type. After the string is set the integer 7 is gone, so getInt
// gives its default of -1, and the final count is still one.
TEST_F(PreferenceStoreTest, ASetOfAnotherTypeReplacesValueAndType) {
  PreferenceStore store(file());
  store.setInt("k", 7);
  store.setString("k", "seven");
  EXPECT_EQ(store.getInt("k", -1), -1);
  EXPECT_EQ(store.getString("k", ""), "seven");
  store.setFloat("k", 7.5f);
  EXPECT_EQ(store.getString("k", "gone"), "gone");
  EXPECT_EQ(store.getFloat("k", 0.0f), 7.5f);
  EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, DirtyOnlyWhenMemoryDiffersFromTheFile) {
  PreferenceStore store(file());
  // False here only says that nothing was read; a missing file is no failure, and the store stays
  // usable and not dirty.
  EXPECT_FALSE(store.load());
  EXPECT_FALSE(store.dirty());
  // With nothing to write the result is true: it tells whether memory and file agree, not whether
  // a write took place.
  EXPECT_TRUE(store.flushIfDirty());
  EXPECT_FALSE(fs::exists(file())) << "nothing to write, so nothing written";

  store.setString("SCENE", "L21");
  store.setFloat("S", 0.5f);
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.flushIfDirty());
  EXPECT_FALSE(store.dirty());

  // Values rewritten every frame unchanged must not ask for a write.
  store.setString("SCENE", "L21");
  store.setFloat("S", 0.5f);
  // Removing a key that is not there changes nothing, so it must not mark the store dirty.
  store.remove("absent");
  EXPECT_FALSE(store.dirty());

  store.remove("SCENE");
  EXPECT_TRUE(store.dirty());
  EXPECT_FALSE(store.has("SCENE"));
}

TEST_F(PreferenceStoreTest, LoadingWithNoFileStartsEmptyWithoutComplaint) {
  PreferenceStore store(folder_.path() / "never" / "preferences.json");
  EXPECT_FALSE(store.load());
  EXPECT_TRUE(store.entries().empty());
  // Loading must not create the folder either; reading leaves the disk as it found it.
  EXPECT_FALSE(fs::exists(folder_.path() / "never"));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PreferenceStoreTest, FlushKeepsThePreviousFileAsBackup) {
  writeGood(1);
  // The first flush had no earlier file to keep, so there is no backup yet.
  EXPECT_FALSE(fs::exists(backup()));
  writeGood(2);

  PreferenceStore current(file());
  // The backup is a complete file in the same format, so a store can be opened directly on its
  // path.
  PreferenceStore previous(backup());
  ASSERT_TRUE(current.load());
  ASSERT_TRUE(previous.load());
  EXPECT_EQ(current.getInt("coins", 0), 2);
  EXPECT_EQ(previous.getInt("coins", 0), 1);
  EXPECT_FALSE(fs::exists(sibling(file(), ".tmp")));
}

// A store that never loaded still has to look at the file it is about to replace. One of its own
// format becomes the backup; anything else is moved to a ".damaged-" name, so the last good backup
// survives.
TEST_F(PreferenceStoreTest, FlushWithoutLoadBacksUpOurFileButSetsAsideAForeignOne) {
  writeGood(1);
  {
    PreferenceStore store(file());
    store.setInt("coins", 9);
    ASSERT_TRUE(store.flush());
  }
  PreferenceStore previous(backup());
  ASSERT_TRUE(previous.load());
  EXPECT_EQ(previous.getInt("coins", 0), 1);

  writeBytes(file(), "not ours");
  {
    PreferenceStore store(file());
    store.setInt("coins", 10);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(readBytes(setAside(1)), "not ours");
  // Reads the backup again from disk. It still holds 1: the 9 written in between was overwritten
  // by the foreign bytes and never reached the backup.
  ASSERT_TRUE(previous.load());
  EXPECT_EQ(previous.getInt("coins", 0), 1) << "a foreign file must not become the backup";
}

TEST_F(PreferenceStoreTest, FlushInterruptedBetweenRenamesRecoversTheLastGoodFile) {
  writeGood(1);
  writeGood(2);
  // Where a flush stops after the good file became the backup: no main file, a written tmp.
  fs::rename(file(), backup());
  writeBytes(sibling(file(), ".tmp-0123456789abcdef-7"), "{\"format\":\"zop-pref");

  PreferenceStore store(file());
  EXPECT_TRUE(store.load());
  EXPECT_EQ(store.getInt("coins", 0), 2);
  // The values came from the backup and the main file is still missing, so memory differs from the
  // file and the next flushIfDirty will write it.
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.flush());
  // A missing main file is not a damaged one, so nothing is set aside.
  EXPECT_FALSE(fs::exists(setAside(1)));
}

TEST_F(PreferenceStoreTest, LeftoverTmpDoesNotMaskTheGoodFileAndIsRemovedByTheFoldersWriter) {
  writeGood(2);
  // Left by this version's writes and by older ones, which used one fixed name; the old name
  // even as a folder, as another writer could have left it, blocks nothing.
  const std::vector<fs::path> leftovers = {sibling(file(), ".tmp-0123456789abcdef-1"), sibling(file(), ".tmp")};
  writeBytes(leftovers[0], "partial");
  fs::create_directory(leftovers[1]);
  PreferenceStore store(file());
  EXPECT_TRUE(store.load());
  EXPECT_EQ(store.getInt("coins", 0), 2);
  store.setInt("coins", 3);
  ASSERT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(setAside(1)));
  // flush writes even when nothing changed, unlike flushIfDirty, and each of these writes has to
  // succeed with the folder still sitting at the old temporary name.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.flush()) << "every write has a temporary of its own";

  writeBytes(leftovers[1] / "inside", "x");
  // This one matches the ".tmp-" pattern but belongs to another file name, so clearing up must
  // leave it alone.
  writeBytes(folder_.path() / "other.json.tmp-1", "not ours");
  store.removeLeftoverTemporaries();
  EXPECT_FALSE(fs::exists(leftovers[0]));
  EXPECT_TRUE(fs::exists(leftovers[1] / "inside")) << "a folder is not a file we wrote";
  EXPECT_TRUE(fs::exists(folder_.path() / "other.json.tmp-1"));
  // The same name is now tried as a plain file, which is removed; what spared it before was being
  // a folder, not its name.
  fs::remove_all(leftovers[1]);
  writeBytes(leftovers[1], "partial");
  store.removeLeftoverTemporaries();
  EXPECT_FALSE(fs::exists(leftovers[1]));
  EXPECT_TRUE(fs::exists(backup()));
  PreferenceStore reread(file());
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.getInt("coins", 0), 3);
}

// A non-finite value is refused when it is set, not when it is written: an existing key keeps its
// last good value, 1.5, and a new key is not created.
TEST_F(PreferenceStoreTest, NonFiniteFloatsNeverReachTheFile) {
  PreferenceStore store(file());
  store.setFloat("Gyro", 1.5f);
  const float cases[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), static_cast<float>(1e300)};
  for (const float f : cases) {
    store.setFloat("Gyro", f);
    store.setFloat("fresh", f);
    EXPECT_EQ(store.getFloat("Gyro", 0.0f), 1.5f) << f << " kept the value before it";
    EXPECT_FALSE(store.has("fresh")) << f;
  }
  EXPECT_TRUE(logged("not a finite number"));
  ASSERT_TRUE(store.flush());
  const std::string text = readBytes(file());
  // Neither word occurs in the keys or the file's own field names, and the checksum has only hex
  // digits, so a match could come only from a value.
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST_F(PreferenceStoreTest, WithSavingOffItReadsTheFilesAndNeverChangesOne) {
  writeGood(1);
  writeGood(2);
  writeBytes(file(), "{ torn");
  // Covers the names and contents of the whole folder, so a moved file, a new temporary or a
  // changed backup would each show up in the comparison at the end.
  const std::string before = snapshot(folder_.path());

  PreferenceStore store(file());
  store.setSavingOff(true);
  EXPECT_TRUE(store.load());
  EXPECT_EQ(store.getInt("coins", 0), 1) << "read from the backup";
  store.setInt("coins", 9);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flushIfDirty());
  // The commit reports failure and its change is undone: memory shows the 9 set before it, not 10.
  // Plain setters keep working in memory while saving is off.
  EXPECT_FALSE(store.commit([](PreferenceStore& s) { s.setInt("coins", 10); }));
  EXPECT_EQ(store.getInt("coins", 0), 9);
  store.removeLeftoverTemporaries();
  EXPECT_EQ(snapshot(folder_.path()), before) << "the damaged file stays as evidence for the copy that writes";
  EXPECT_TRUE(logged("saving is off"));
}

// A commit is all or nothing: when the write fails, the changed, the added and the removed key all
// go back. The state restored is the one just before the commit, including changes that were not
// yet written.
TEST_F(PreferenceStoreTest, ACommitThatCannotBeWrittenLeavesMemoryAsItWas) {
  const fs::path data = folder_.path() / "data";
  fs::create_directory(data);
  PreferenceStore store(data / "preferences.json");
  store.setString("Make1", "old");
  ASSERT_TRUE(store.flush());
  store.setString("SCENE", "L21");  // set but not yet written: stays so

  fs::remove_all(data);
  // With a plain file where the folder should be, nothing can be created beneath it, so the write
  // is bound to fail.
  writeBytes(data, "a file where the folder was");
  EXPECT_FALSE(store.commit([](PreferenceStore& s) {
    s.setString("Make1", "new");
    s.setString("MakeName1", "added");
    s.remove("SCENE");
  }));
  EXPECT_EQ(store.getString("Make1", ""), "old");
  EXPECT_FALSE(store.has("MakeName1"));
  EXPECT_EQ(store.getString("SCENE", ""), "L21");
  // Still dirty, because "SCENE" was waiting to be written before the commit began.
  EXPECT_TRUE(store.dirty());

  fs::remove(data);
  fs::create_directory(data);
  EXPECT_TRUE(store.commit([](PreferenceStore& s) { s.setString("Make1", "new"); }));
  PreferenceStore reread(data / "preferences.json");
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.getString("Make1", ""), "new");
  // A successful commit writes the whole store, so the "SCENE" set much earlier reaches the file
  // along with the new "Make1".
  EXPECT_EQ(reread.getString("SCENE", ""), "L21");
}

TEST_F(PreferenceStoreTest, AStoreTooLargeToReadBackIsNotWritten) {
  writeGood(2);
  PreferenceStore store(file());
  ASSERT_TRUE(store.load());
  // 65u << 20 is 68157440 bytes. The refusal has to come before the good file is touched, as the
  // fresh store below still reads 2 from it.
  store.setString("Make1", std::string(65u << 20, '1'));
  EXPECT_FALSE(store.flush());
  PreferenceStore reread(file());
  EXPECT_TRUE(reread.load());
  EXPECT_EQ(reread.getInt("coins", 0), 2);
  EXPECT_FALSE(reread.has("Make1"));
}

// ---- Damaged files ----

struct DamageCase {
  // Also the last part of the test's name, so it may contain only letters, digits and underscores
  // and must be unique within the table.
  const char* name;
  // Receives the path of a good main file and leaves something in its place that load must refuse
  // as a whole.
  std::function<void(const fs::path& goodFile)> damage;
};

// GoogleTest finds this through the argument's namespace and prints the name for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// In the newer-version row the checksum is correct, so the version number alone must be enough for
// a refusal; several others are valid JSON and fail only by their shape or checksum.
const DamageCase kDamageCases[] = {
    {"Truncated",
     [](const fs::path& f) {
       const std::string text = readBytes(f);
       writeBytes(f, text.substr(0, text.size() / 2));
     }},
    {"GarbageBytes",
     [](const fs::path& f) { writeBytes(f, std::string("\x00\xff\xfe\x80garbage\x01", 12)); }},
    {"EmptyFile", [](const fs::path& f) { writeBytes(f, ""); }},
    {"JsonOfWrongShape", [](const fs::path& f) { writeBytes(f, "[1, 2, {\"i\": 3}]"); }},
    {"AnotherFormat",
     [](const fs::path& f) {
       writeBytes(f, R"({"format":"other","version":1,"checksum":"0","entries":{}})");
     }},
    {"NewerVersion",
     [](const fs::path& f) { writeBytes(f, preferenceFile({{"coins", {{"i", 5}}}}, 2)); }},
    {"EntriesNotAnObject",
     [](const fs::path& f) {
       writeBytes(f, R"({"format":"zop-preferences","version":1,"checksum":"0","entries":[1]})");
     }},
    {"MissingChecksum",
     [](const fs::path& f) {
       writeBytes(f, R"({"format":"zop-preferences","version":1,"entries":{"coins":{"i":2}}})");
     }},
    {"ChecksumMismatch",
     [](const fs::path& f) {
       std::string text = readBytes(f);
       // Relies on the last writeGood having been called with 2, as both tests using this table
       // do, and on the store writing a space after the colon. If either changes, the check below
       // stops the case with the file's text.
       const auto at = text.find("\"i\": 2");
       ASSERT_NE(at, std::string::npos) << text;
       // Offset 5 skips the quote, the i, the quote, the colon and the space, and lands on the
       // digit.
       text[at + 5] = '3';  // one changed digit, still valid JSON
       writeBytes(f, text);
     }},
    {"NestedTooDeeply",
     [](const fs::path& f) {
       // The brackets are balanced, so the text is well formed and only its depth is unusual; load
       // must refuse it without the recursion ending the process.
       const std::string deep = std::string(100000, '[') + std::string(100000, ']');
       writeBytes(f, R"({"format":"zop-preferences","version":1,"checksum":"0","entries":)"
                     R"({"coins":{"i":)" + deep + "}}}");
     }},
    {"DirectoryInItsPlace",
     [](const fs::path& f) {
       fs::remove(f);
       fs::create_directory(f);
       // The file inside makes the folder non-empty, and snapshot compares it afterwards, so
       // setting aside has to move a folder with its contents.
       writeBytes(f / "inside", "kept");
     }},
};

// Takes the temporary folder and log capture from the fixture and adds GetParam, so each TEST_P
// below runs once for each row of the table.
class DamagedFileTest : public PreferenceStoreTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, WithoutBackupStartsFromDefaultsAndKeepsTheEvidence) {
  writeGood(2);
  GetParam().damage(file());
  const std::string evidence = snapshot(file());

  PreferenceStore store(file());
  EXPECT_FALSE(store.load());
  EXPECT_TRUE(store.entries().empty());
  // The damaged file is moved and not copied, which leaves its place free for the next flush.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(snapshot(setAside(1)), evidence);
  EXPECT_TRUE(logged("damaged"));

  store.setInt("coins", 5);
  ASSERT_TRUE(store.flush());
  // A later save must not touch the evidence either.
  EXPECT_EQ(snapshot(setAside(1)), evidence);
}

TEST_P(DamagedFileTest, WithBackupRecoversItAndKeepsItUntilANewFileIsWritten) {
  writeGood(1);
  // The second call pushes the first file into the backup, so the main file holds 2 and the backup
  // 1. Getting 1 back after the damage shows which of them was read.
  writeGood(2);
  const std::string goodBackup = readBytes(backup());
  GetParam().damage(file());
  const std::string evidence = snapshot(file());

  PreferenceStore store(file());
  EXPECT_TRUE(store.load());
  EXPECT_EQ(store.getInt("coins", 0), 1);
  EXPECT_EQ(snapshot(setAside(1)), evidence);
  EXPECT_EQ(readBytes(backup()), goodBackup);

  ASSERT_TRUE(store.flush());
  // The damaged main file had been moved away, so this flush had no previous file to turn into a
  // backup, and the good one stays as it was, byte for byte.
  EXPECT_EQ(readBytes(backup()), goodBackup);
  PreferenceStore reread(file());
  EXPECT_TRUE(reread.load());
  EXPECT_EQ(reread.getInt("coins", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PreferenceStoreTest, LaterDamageNeverOverwritesEarlierEvidence) {
  writeBytes(file(), "first");
  PreferenceStore store(file());
  store.load();
  store.setInt("coins", 1);
  ASSERT_TRUE(store.flush());
  writeBytes(file(), "second");
  // The same store loads a second time. Name 1 is taken by then, so the new evidence goes to 2 and
  // the first stays unchanged.
  store.load();
  EXPECT_EQ(readBytes(setAside(1)), "first");
  EXPECT_EQ(readBytes(setAside(2)), "second");
}

TEST_F(PreferenceStoreTest, DamagedBackupIsSetAsideToo) {
  writeBytes(file(), "bad main");
  writeBytes(backup(), "bad backup");
  PreferenceStore store(file());
  EXPECT_FALSE(store.load());
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(readBytes(setAside(1)), "bad main");
  // The backup's evidence is numbered under its own name, so both files can be number 1 without
  // clashing.
  EXPECT_EQ(readBytes(sibling(backup(), ".damaged-1")), "bad backup");
}

TEST_F(PreferenceStoreTest, EntriesOfTheWrongShapeAreDroppedAndTheRestKept) {
  // A good entry is an object with exactly one tag, "i", "f" or "s", and a value that fits it. The
  // two integers out of range are each one step past a 32-bit limit: 2147483648 is one above the
  // largest and -2147483649 one below the smallest.
  const json bad = {
      {"intAsText", {{"i", "5"}}},
      {"intWithFraction", {{"i", 1.5}}},
      {"intTooLarge", {{"i", 2147483648LL}}},
      {"intTooSmall", {{"i", -2147483649LL}}},
      {"floatAsWord", {{"f", "many"}}},
      {"floatNan", {{"f", "nan"}}},  // as older files kept the non-finite floats
      {"floatInfinity", {{"f", "inf"}}},
      {"floatTooLarge", {{"f", 1e300}}},
      {"floatAsBool", {{"f", true}}},
      {"stringAsNumber", {{"s", 5}}},
      {"stringAsNull", {{"s", nullptr}}},
      {"unknownTag", {{"x", 1}}},
      {"noTag", json::object()},
      {"twoTags", {{"i", 1}, {"s", "a"}}},
      {"array", json::array({1})},
      {"bare", 5},
  };
  // A copy, so that bad still lists only the refused keys for the loop at the end.
  json entries = bad;
  entries["intLimit"] = {{"i", -2147483648LL}};
  // An integer under "f" is accepted and read as 3.0f, while a fraction under "i" is refused
  // above.
  entries["floatFromInt"] = {{"f", 3}};
  entries["name"] = {{"s", "ゾップ"}};
  // The checksum is right for these entries, so the file as a whole passes and the checks on
  // single entries are what is tested.
  writeBytes(file(), preferenceFile(entries));

  PreferenceStore store(file());
  EXPECT_TRUE(store.load());
  EXPECT_EQ(store.entries().size(), 3u);
  EXPECT_EQ(store.getInt("intLimit", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.getFloat("floatFromInt", 0.0f), 3.0f);
  EXPECT_EQ(store.getString("name", ""), "ゾップ");
  for (const auto& [key, value] : bad.items()) {
    EXPECT_FALSE(store.has(key)) << key;
    // The quotes are part of the search, so a key cannot match as a piece of a longer word in the
    // log.
    EXPECT_TRUE(logged("\"" + key + "\"")) << key;
  }
  // Bad entries do not make the file damaged, so it stays where it is.
  EXPECT_FALSE(fs::exists(setAside(1)));
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsStoredWithReplacementCharacters) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  // Each invalid byte gets a replacement of its own: the cut-short pair E3 81 becomes two, not
  // one. The literal "a\xFF" "b" is split because b is a hex digit and would otherwise be taken
  // into the escape.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\xFF" "b", "a" + r + "b"},
      {"\xC0\xAF", r + r},                 // overlong "/"
      {"\xED\xA0\x80", r + r + r},         // surrogate half
      {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
      {"\xE3\x81", r + r},                 // cut short
      {"ゾップ\xF0\x9F\x98\x80", "ゾップ\xF0\x9F\x98\x80"},
  };
  PreferenceStore store(file());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string key = std::to_string(i);
    store.setString(key, cases[i].first);
    // The text is cleaned when it is set, so memory already holds what the file will hold and the
    // later comparison of both stores can be exact.
    EXPECT_EQ(store.getString(key, ""), cases[i].second) << i;
  }
  store.setInt("bad\xFFkey", 4);
  // Keys are cleaned in the same way on setting and on looking up, so the original bytes still
  // find the entry; after loading it also answers to the cleaned spelling.
  EXPECT_EQ(store.getInt("bad\xFFkey", 0), 4);
  ASSERT_TRUE(store.flush());

  PreferenceStore read(file());
  ASSERT_TRUE(read.load());
  expectSameEntries(read, store);
  EXPECT_EQ(read.getInt("bad" + r + "key", 0), 4);
}

// ---- Flush failures ----

struct FlushFailure {
  const char* name;
  // Gets the folder that holds the preferences file, after one good flush, and leaves it so that
  // the next flush cannot succeed.
  std::function<void(const fs::path& folder)> breakFolder;
};

void PrintTo(const FlushFailure& c, std::ostream* out) { *out << c.name; }

const FlushFailure kFlushFailures[] = {
    {"FolderRemoved", [](const fs::path& d) { fs::remove_all(d); }},
    {"FileInPlaceOfFolder",
     [](const fs::path& d) {
       fs::remove_all(d);
       writeBytes(d, "x");
     }},
    {"DirectoriesInPlaceOfFileAndBackup",
     [](const fs::path& d) {
       for (const char* name : {"preferences.json", "preferences.json.bak"}) {
         // Only one flush has run by then, so the backup does not exist yet; fs::remove simply
         // returns false for it.
         fs::remove(d / name);
         fs::create_directory(d / name);
         writeBytes(d / name / "inside", "x");
       }
     }},
};

class FlushFailureTest : public PreferenceStoreTest,
                         public ::testing::WithParamInterface<FlushFailure> {};

TEST_P(FlushFailureTest, ReturnsFalseAndKeepsMemory) {
  const fs::path data = folder_.path() / "data";
  fs::create_directory(data);
  PreferenceStore store(data / "preferences.json");
  store.load();
  store.setString("name", "ゾップ");
  // Proves that the folder was writable before the damage, so the failure further down comes from
  // the damage alone.
  ASSERT_TRUE(store.flush());
  store.setInt("coins", 4);

  GetParam().breakFolder(data);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flushIfDirty());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.getInt("coins", 0), 4);
  EXPECT_EQ(store.getString("name", ""), "ゾップ");
  // A failed write has to be logged as well as returned, since a caller may ignore the result.
  EXPECT_TRUE(logged("could not"));

  // Works for each kind of damage: remove_all accepts a missing path, a plain file or a folder
  // with contents.
  fs::remove_all(data);
  fs::create_directory(data);
  ASSERT_TRUE(store.flush());
  PreferenceStore reread(data / "preferences.json");
  ASSERT_TRUE(reread.load());
  // "name" was already on disk before the folder broke and comes back too, because a flush writes
  // the whole store and not just what changed since.
  expectSameEntries(reread, store);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushFailureTest, ::testing::ValuesIn(kFlushFailures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zop
