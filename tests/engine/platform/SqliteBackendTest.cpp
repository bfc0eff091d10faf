// The embedded store's file: what it keeps across openings, and what a bad file gives.
#include "engine/platform/SqliteBackend.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

// One field of each type used here. With withColour the same class has one more field, as a newer
// game would declare it over an older file.
StoreSchema schema(bool withColour = false) {
  std::vector<StoreField> fields{{"name", StoreFieldType::String, true},
                                 {"n", StoreFieldType::Integer},
                                 {"x", StoreFieldType::Number},
                                 {"on", StoreFieldType::Boolean},
                                 {"at", StoreFieldType::Date}};
  if (withColour) fields.push_back({"colour", StoreFieldType::String, true});
  StoreSchema s;
  s.add({"Thing", fields});
  return s;
}

// A course-like class with every rule: a unique key, a star that toggles, a play counted once in
// `playSeconds` unless a clear comes with it, a plain counter that stays at 0 or more, bounds.
StoreSchema ruled(bool unique = true, int playSeconds = 30) {
  StoreField key{"key", StoreFieldType::String, true};
  key.unique = unique;
  // A key made up for a duplicate must fit too: the record id plus "-moved" may take at most 32
  // characters.
  key.maxLength = 32;
  StoreField star{"star", StoreFieldType::Integer};
  star.min = 0;
  star.max = 2147483647;
  // The first code answers a star set twice, the second a star taken away when there is none.
  star.toggle = StoreToggle{4102, 4103};
  StoreField play{"play", StoreFieldType::Integer};
  play.min = 0;
  // A play within playSeconds of the last counted one is saved without counting, unless the same
  // save also steps "clear".
  play.rateLimit = StoreRateLimit{playSeconds, "clear"};
  StoreField clear{"clear", StoreFieldType::Integer};
  clear.min = 0;
  StoreField left{"left", StoreFieldType::Integer};
  left.min = 0;
  StoreField name{"name", StoreFieldType::String};
  // Four characters: "d~2" fits, a name of five kana does not.
  name.maxLength = 4;
  StoreSchema s;
  s.add({"Course", {key, star, play, clear, left, name, {"at", StoreFieldType::Date}}});
  return s;
}

// The same class without a rule or bound: what an older game wrote.
StoreSchema unruled() {
  // Field names and types match ruled(), so a file written with this schema can be opened with
  // that one and only the rules differ.
  StoreSchema s;
  s.add({"Course",
         {{"key", StoreFieldType::String, true},
          {"star", StoreFieldType::Integer},
          {"play", StoreFieldType::Integer},
          {"clear", StoreFieldType::Integer},
          {"left", StoreFieldType::Integer},
          {"name", StoreFieldType::String},
          {"at", StoreFieldType::Date}}});
  return s;
}

// Counters start at a written 0 rather than unset; "name" and "at" stay unset until a test gives
// them a value.
StoreRecord course(const std::string& key) {
  StoreRecord r("Course");
  r.set("key", key);
  for (const char* counter : {"star", "play", "clear", "left"}) r.set(counter, 0);
  return r;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Holds only the folder and the path. Tests open their own backends, so they decide when the file
// is closed and with which schema it is opened again.
class SqliteBackendTest : public ::testing::Test {
 protected:
  fs::path file() const { return temp.path() / "online.sqlite3"; }
  test::TempFolder temp;
};

TEST_F(SqliteBackendTest, EveryFieldTypeSurvivesReopeningTheFile) {
  {
    SqliteBackend db(schema(), file());
    StoreRecord r("Thing");
    // The length is given because a plain literal would end at the NUL and store just "a".
    r.set("name", std::string("a\0b", 3));
    // 2^40 does not fit in 32 bits, so a narrowed integer would show.
    r.set("n", std::int64_t{1} << 40);
    r.set("x", -0.1);
    r.set("on", true);
    // Before 1970, so the time counted from the epoch is negative.
    r.set("at", *StoreDate::fromCivil(1969, 7, 20, 20, 17, 40, 5));
    ASSERT_TRUE(db.save(r).ok());
  }
  SqliteBackend again(schema(), file());
  // Filtering on the boolean also checks that a stored true matches a true in a query.
  const QueryResult q = again.query(StoreQuery("Thing").equalTo("on", true));
  ASSERT_TRUE(q.ok()) << q.error->message;
  ASSERT_EQ(q.records.size(), 1u);
  const StoreRecord& r = q.records[0];
  EXPECT_EQ(r.getString("name"), std::string("a\0b", 3));
  EXPECT_EQ(r.getInt("n"), std::int64_t{1} << 40);
  EXPECT_EQ(r.getNumber("x"), -0.1);
  EXPECT_TRUE(r.getBool("on"));
  EXPECT_EQ(r.getDate("at"), StoreDate::fromCivil(1969, 7, 20, 20, 17, 40, 5));
  // Checked while the backend is open, because SQLite normally deletes the -wal file when the last
  // connection closes.
  EXPECT_TRUE(fs::exists(temp.path() / "online.sqlite3-wal")) << "the file is in WAL mode";
}

TEST_F(SqliteBackendTest, UnsetFieldsStayUnset) {
  SqliteBackend db(schema(), file());
  StoreRecord r("Thing");
  r.set("name", "only");
  ASSERT_TRUE(db.save(r).ok());
  const QueryResult q = db.query(StoreQuery("Thing"));
  ASSERT_EQ(q.records.size(), 1u);
  // has() tells an unset field from one holding 0 or false, which a getter with a default could
  // not.
  EXPECT_TRUE(q.records[0].has("name"));
  EXPECT_FALSE(q.records[0].has("n"));
  EXPECT_FALSE(q.records[0].has("on"));
}

TEST_F(SqliteBackendTest, AFileFromAnOlderGameGainsTheNewFields) {
  {
    SqliteBackend old(schema(), file());
    StoreRecord r("Thing");
    r.set("name", "old");
    ASSERT_TRUE(old.save(r).ok());
  }
  // Opening with the wider schema has to add the missing column; without it the save of "colour"
  // would fail.
  SqliteBackend now(schema(true), file());
  StoreRecord r("Thing");
  r.set("name", "new");
  r.set("colour", "red");
  const SaveResult s = now.save(r);
  ASSERT_TRUE(s.ok()) << s.error->message;
  // Descending by name puts "old" before "new", so the older record is records[0].
  const QueryResult q = now.query(StoreQuery("Thing").orderDescending("name"));
  ASSERT_EQ(q.records.size(), 2u);
  EXPECT_EQ(q.records[0].getString("name"), "old");
  EXPECT_FALSE(q.records[0].has("colour"));
  EXPECT_EQ(q.records[1].getString("colour"), "red");
}

TEST_F(SqliteBackendTest, ADamagedFileGivesAStorageErrorAndIsLeftAsItWas) {
  // An SQLite file starts with a fixed header text. This one does not, and is long enough to be
  // judged by its content and not taken for an empty file, which SQLite would accept as a new
  // database.
  const std::string garbage = "this is no database, just a file that took the name" + std::string(4000, 'x');
  std::ofstream(file(), std::ios::binary) << garbage;
  // A neighbour in the same folder, to show that the failed opening touches nothing beside the
  // store either.
  std::ofstream(temp.path() / "preferences.json") << "{}";
  SqliteBackend db(schema(), file());
  StoreRecord r("Thing");
  r.set("name", "a");
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second tries to open again
    const SaveResult s = db.save(r);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error->kind, StoreErrorKind::Storage);
    EXPECT_NE(s.error->message.find("online.sqlite3"), std::string::npos) << s.error->message;
    EXPECT_NE(s.error->message.find("not a database"), std::string::npos) << s.error->message;
    const QueryResult q = db.query(StoreQuery("Thing"));
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error->kind, StoreErrorKind::Storage);
  }
  // Compared after both attempts, so neither the failed openings nor the saves may replace, extend
  // or rename the file.
  EXPECT_EQ(bytesOf(file()), garbage);
  EXPECT_EQ(bytesOf(temp.path() / "preferences.json"), "{}");
}

TEST_F(SqliteBackendTest, AFileThatCannotBeMadeGivesAStorageError) {
  // A plain file as the parent makes the path impossible for every user, while a folder without
  // write permission would not stop root.
  std::ofstream(temp.path() / "blocker") << "a file where a folder should be";
  SqliteBackend db(schema(), temp.path() / "blocker" / "online.sqlite3");
  const QueryResult q = db.query(StoreQuery("Thing"));
  ASSERT_FALSE(q.ok());
  EXPECT_EQ(q.error->kind, StoreErrorKind::Storage);
  EXPECT_NE(q.error->message.find("online.sqlite3"), std::string::npos) << q.error->message;
}

TEST_F(SqliteBackendTest, ATruncatedDatabaseGivesErrorsNotACrash) {
  {
    SqliteBackend db(schema(), file());
    std::vector<StoreRecord> many;
    // 2000 names of over 200 bytes make more than 400 KB, so a cut at 16 KB is sure to lose
    // records.
    for (int i = 0; i < 2000; ++i) {
      StoreRecord r("Thing");
      r.set("name", "thing " + std::to_string(i) + std::string(200, 'y'));
      r.set("n", i);
      many.push_back(r);
    }
    ASSERT_FALSE(db.insertMany(many));
  }
  // Keep the header and the first pages, lose the rest (a copy cut short).
  const std::string whole = bytesOf(file());
  // The backend is closed by now, so its pages must have moved from the write-ahead log into the
  // main file; otherwise the cut would prove nothing.
  ASSERT_GT(whole.size(), 64u * 1024);
  // A log left behind could give back the pages cut off below. Removing a file that is not there
  // is no error.
  fs::remove(temp.path() / "online.sqlite3-wal");
  fs::remove(temp.path() / "online.sqlite3-shm");
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << whole.substr(0, 16 * 1024);
  SqliteBackend db(schema(), file());
  // Sorting by name has to reach data beyond the 16 KB that are left, so the query cannot succeed
  // on the first pages alone.
  const QueryResult q = db.query(StoreQuery("Thing").orderDescending("name").limit(1000));
  ASSERT_FALSE(q.ok()) << q.records.size() << " records";
  EXPECT_EQ(q.error->kind, StoreErrorKind::Storage) << q.error->message;
}

TEST_F(SqliteBackendTest, ManyRecordsGoInOneTransactionOrNotAtAll) {
  SqliteBackend db(schema(), file());
  StoreRecord good("Thing"), bad("Thing");
  good.set("name", "good");
  bad.set("n", "wrong type");
  // The bad record comes last, so the two good ones before it must not stay. Their equal names are
  // no reason to refuse, as schema() has no unique field.
  const auto error = db.insertMany({good, good, bad});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, StoreErrorKind::BadRequest);
  EXPECT_TRUE(db.query(StoreQuery("Thing")).records.empty());
}

// Steps `record` by the amounts (field, amount) in one save.
SaveResult step(SqliteBackend& db, const StoreRecord& record, std::initializer_list<std::pair<const char*, int>> steps,
                const std::string& requestId = {}) {
  // Carries just the id and the steps, no field values, so the save changes the stored counters by
  // an amount and does not overwrite them with an old copy.
  StoreRecord r = StoreRecord::stored("Course", record.objectId(), {}, {}, {});
  for (const auto& [field, amount] : steps) r.increment(field, amount);
  if (!requestId.empty()) r.setRequestId(requestId);
  return db.save(r);
}

// Returns -1 when the record lacks the field and -2 when not exactly one record has the key, so
// neither can be mistaken for a counter, which stays at 0 or more.
std::int64_t stored(SqliteBackend& db, const std::string& key, const char* field) {
  const QueryResult q = db.query(StoreQuery("Course").equalTo("key", key));
  return q.records.size() == 1 ? q.records[0].getInt(field, -1) : -2;
}

TEST_F(SqliteBackendTest, CountersKeepTheSchemasRules) {
  SqliteBackend db(ruled(), file());
  StoreRecord c = course("c1");
  // applySaved takes over the id the save gave, which step() needs to address this record.
  c.applySaved(db.save(c));
  ASSERT_FALSE(c.isNew());
  // The rows build on each other: all step the same record in this order, so moving one changes
  // what the later ones expect.
  const struct {
    const char* name;
    std::initializer_list<std::pair<const char*, int>> steps;
    int code;  // 0: saved
    const char* field;
    std::int64_t answered;  // the value the save answers, then the stored one
  } cases[] = {
      {"star", {{"star", 1}}, 0, "star", 1},
      {"star again", {{"star", 1}}, 4102, "star", 1},
      {"unstar", {{"star", -1}}, 0, "star", 0},
      {"unstar again", {{"star", -1}}, 4103, "star", 0},
      {"below zero", {{"left", -1}}, 142, "left", 0},
      {"first play", {{"play", 1}}, 0, "play", 1},
      {"play inside the time", {{"play", 1}}, 0, "play", 1},
      {"play with a clear", {{"play", 1}, {"clear", 1}}, 0, "play", 2},
      {"play without one", {{"play", 1}}, 0, "play", 2},
  };
  for (const auto& k : cases) {
    const SaveResult r = step(db, c, k.steps);
    if (k.code) {
      ASSERT_FALSE(r.ok()) << k.name;
      EXPECT_EQ(r.error->kind, StoreErrorKind::Refused) << k.name;
      EXPECT_EQ(r.error->code, k.code) << k.name;
    } else {
      ASSERT_TRUE(r.ok()) << k.name << ": " << r.error->message;
      EXPECT_EQ(r.counters.at(k.field), StoreValue(k.answered)) << k.name;
    }
    // Read back after refusals too, which must leave the value alone. For "play" the four rows
    // give 1, 1, 2, 2: the second falls inside the 30 seconds, the third counts because of its
    // clear, and the fourth comes without one.
    EXPECT_EQ(stored(db, "c1", k.field), k.answered) << k.name;
  }
  EXPECT_EQ(stored(db, "c1", "clear"), 1);

  // The star kept across openings: the toggle is the file's, not the memory's.
  ASSERT_TRUE(step(db, c, {{"star", 1}}).ok());
  SqliteBackend again(ruled(), file());
  EXPECT_EQ(step(again, c, {{"star", 1}}).error->code, 4102);
}

TEST_F(SqliteBackendTest, APlayCountsAgainOnceItsTimeIsOver) {
  // A limit of one second instead of 30 keeps the test short; the first two plays have to fall
  // within it.
  SqliteBackend db(ruled(true, 1), file());
  StoreRecord c = course("c1");
  c.applySaved(db.save(c));
  ASSERT_TRUE(step(db, c, {{"play", 1}}).ok());
  // The save succeeds although the play is not counted, so a caller sees no error.
  ASSERT_TRUE(step(db, c, {{"play", 1}}).ok());
  EXPECT_EQ(stored(db, "c1", "play"), 1);
  // 100 ms longer than the limit, counted from after the second play, so the third is surely
  // outside it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(step(db, c, {{"play", 1}}).ok());
  EXPECT_EQ(stored(db, "c1", "play"), 2);
}

TEST_F(SqliteBackendTest, ARequestIsAppliedOnce) {
  SqliteBackend db(ruled(), file());
  StoreRecord make = course("c1");
  const std::string createId = StoreRecord::newRequestId();
  make.setRequestId(createId);
  const SaveResult made = db.save(make);
  ASSERT_TRUE(made.ok());
  // The same record and request id again, as after a lost answer. The duplicate is refused with
  // its own code, so a caller can tell that the first one went through.
  const SaveResult madeAgain = db.save(make);
  ASSERT_FALSE(madeAgain.ok());
  EXPECT_EQ(madeAgain.error->kind, StoreErrorKind::Refused);
  EXPECT_EQ(madeAgain.error->code, storeCode::kDuplicateRequest);
  EXPECT_EQ(db.query(StoreQuery("Course")).records.size(), 1u);

  make.applySaved(made);
  EXPECT_TRUE(make.requestId().empty()) << "the next step is another request";
  const std::string id = StoreRecord::newRequestId();
  ASSERT_TRUE(step(db, make, {{"left", 1}}, id).ok());
  EXPECT_EQ(step(db, make, {{"left", 1}}, id).error->code, storeCode::kDuplicateRequest) << "a retry";
  EXPECT_EQ(stored(db, "c1", "left"), 1);
  // A refused request is not remembered: it changed nothing.
  const std::string refused = StoreRecord::newRequestId();
  // The star is still 0, so taking it away is refused by the toggle. The next save reuses the id
  // with a step that is allowed and must not count as a duplicate.
  EXPECT_EQ(step(db, make, {{"star", -1}}, refused).error->code, 4103);
  ASSERT_TRUE(step(db, make, {{"star", 1}}, refused).ok());
}

TEST_F(SqliteBackendTest, AUniqueFieldRefusesASecondRecordWithItsValue) {
  SqliteBackend db(ruled(), file());
  ASSERT_TRUE(db.save(course("c1")).ok());
  StoreRecord other = course("c2");
  other.applySaved(db.save(other));
  // The value is refused on both ways in: here for a new record, below for a stored one whose key
  // is changed to a taken value.
  const SaveResult twice = db.save(course("c1"));
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.error->kind, StoreErrorKind::Refused);
  EXPECT_EQ(twice.error->code, storeCode::kDuplicateValue);
  other.set("key", "c1");
  const SaveResult renamed = db.save(other);
  ASSERT_FALSE(renamed.ok());
  EXPECT_EQ(renamed.error->code, storeCode::kDuplicateValue);
  EXPECT_EQ(db.query(StoreQuery("Course").equalTo("key", "c1")).records.size(), 1u);
  EXPECT_NE(db.queryPlan(StoreQuery("Course").equalTo("key", "c1")).find("USING INDEX"), std::string::npos)
      << "the unique index serves the lookups";
}

TEST_F(SqliteBackendTest, AFileWithTwiceTheSameKeyKeepsEveryRecordAndTheOldestKeepsTheKey) {
  std::vector<std::string> order;  // record ids, oldest first
  {
    SqliteBackend old(unruled(), file());
    // Positions 0, 2 and 4 hold "dup", 3 and 5 "twin", 1 "solo". The oldest of each keep their
    // keys, so 2, 4 and 5 are renamed.
    for (const char* key : {"dup", "solo", "dup", "twin", "dup", "twin"}) {
      StoreRecord r = course(key);
      // A "~" never stands in a record id, so a log line holding a name can only be a leak.
      r.set("name", std::string(key).substr(0, 1) + "~" + std::to_string(order.size()));
      const SaveResult s = old.save(r);
      ASSERT_TRUE(s.ok());
      order.push_back(s.objectId);
    }
  }
  std::vector<std::string> lines;
  // Registered once the older backend is closed and kept through both later openings, so renames
  // logged by either are counted.
  const int id = addLogObserver([&lines](std::string_view l) { lines.emplace_back(l); });
  {
    SqliteBackend now(ruled(), file());
    const QueryResult all = now.query(StoreQuery("Course"));
    ASSERT_TRUE(all.ok()) << all.error->message;
    ASSERT_EQ(all.records.size(), 6u) << "no record is lost";
    std::set<std::string> keys;
    for (const StoreRecord& r : all.records) {
      keys.insert(r.getString("key"));
      EXPECT_LE(r.getString("key").size(), 32u) << "the new key is one the field holds";
    }
    EXPECT_EQ(keys.size(), 6u);
    const QueryResult dup = now.query(StoreQuery("Course").equalTo("key", "dup"));
    ASSERT_EQ(dup.records.size(), 1u);
    // order[0] is the first "dup" saved, and order[3] below the first "twin".
    EXPECT_EQ(dup.records[0].objectId(), order[0]);
    EXPECT_EQ(now.query(StoreQuery("Course").equalTo("key", "twin")).records.at(0).objectId(), order[3]);
    // A renamed record gets its own id plus "-moved" as its key and keeps its other fields: the
    // third one saved is still named "d~2".
    EXPECT_EQ(now.query(StoreQuery("Course").equalTo("key", order[2] + "-moved")).records.at(0).getString("name"), "d~2");
    // The key is unique again once the duplicates are gone, so a new "dup" is refused.
    EXPECT_EQ(now.save(course("dup")).error->code, storeCode::kDuplicateValue);
  }
  // The renames were written to the file, so this opening finds no duplicates and logs no more of
  // them.
  SqliteBackend third(ruled(), file());
  EXPECT_EQ(third.query(StoreQuery("Course")).records.size(), 6u);
  removeLogObserver(id);
  int renamed = 0;
  for (const std::string& l : lines) {
    // The comparison is made first and adds 1 for a match, 0 otherwise.
    renamed += l.find("was given another") != std::string::npos;
    EXPECT_EQ(l.find("d~2"), std::string::npos) << "no value in the log: " << l;
  }
  EXPECT_EQ(renamed, 3) << "one line per renamed record, once";
}

TEST_F(SqliteBackendTest, ValuesOutOfTheirBoundsReadBackAsAbsent) {
  {
    SqliteBackend old(unruled(), file());
    StoreRecord r = course("c1");
    // Each value breaks one limit of ruled(): 2^40 is above the maximum of 2^31 - 1, -5 is below
    // 0, and five characters are more than four. The date has no limit there, yet must read as
    // absent too.
    r.set("star", std::int64_t{1} << 40);
    r.set("left", -5);
    r.set("name", "あいうえお");
    r.set("at", StoreDate{-70'000'000'000'000});  // about the year -250
    ASSERT_TRUE(old.save(r).ok());
  }
  SqliteBackend now(ruled(), file());
  const QueryResult q = now.query(StoreQuery("Course"));
  ASSERT_EQ(q.records.size(), 1u);
  const StoreRecord& r = q.records[0];
  for (const char* field : {"star", "left", "name", "at"}) EXPECT_FALSE(r.has(field)) << field;
  EXPECT_EQ(r.getString("key"), "c1");
  // The default of -1 shows that this 0 was really read: a bad field does not take the good ones
  // of its record with it.
  EXPECT_EQ(r.getInt("play", -1), 0);
}

TEST_F(SqliteBackendTest, QuittingStopsTheWaitForAnotherCopysLock) {
  SqliteBackend db(schema(), file());
  // Opens the file and sets it up before the lock is taken, so the save below waits for the lock
  // and not the opening.
  ASSERT_TRUE(db.query(StoreQuery("Thing")).ok());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().string().c_str(), &other), SQLITE_OK);
  // A second connection, standing for another running copy, holds the write lock until the
  // ROLLBACK at the end.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::optional<StoreError> error;
  const auto start = std::chrono::steady_clock::now();
  // The save blocks on the lock, so it needs its own thread for abort() to be called meanwhile.
  // error is read only after the join.
  std::thread saver([&] {
    StoreRecord r("Thing");
    r.set("name", "a");
    error = db.save(r).error;
  });
  // Gives the saver time to reach the wait, so that abort() interrupts it there.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  db.abort();
  saver.join();
  // The lock is still held here, so the save can only have ended by giving up. The second includes
  // the 100 ms of sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, StoreErrorKind::Storage);
}

}  // namespace
}  // namespace zop
