// The embedded store's file: what it keeps across openings, and what a bad file gives.
#include "engine/platform/SqliteBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace zop {
namespace {

namespace fs = std::filesystem;

// Describes one class, "Thing", with a field of each type the tests use. schema() and schema(true)
// differ only in "colour", so opening one file with both shows a field being added.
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

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class SqliteBackendTest : public ::testing::Test {
 protected:
  fs::path file() const { return temp.path() / "online.sqlite3"; }
  test::TempFolder temp;
};

TEST_F(SqliteBackendTest, EveryFieldTypeSurvivesReopeningTheFile) {
  {
    // The scope closes this backend before the next one opens, so the values read below come from
    // the file.
    SqliteBackend db(schema(), file());
    StoreRecord r("Thing");
    r.set("name", std::string("a\0b", 3));
    // Does not fit in 32 bits, so a narrowed column or read would show.
    r.set("n", std::int64_t{1} << 40);
    r.set("x", -0.1);
    r.set("on", true);
    // Lies before 1970, so its count of milliseconds is negative.
    r.set("at", *StoreDate::fromCivil(1969, 7, 20, 20, 17, 40, 5));
    ASSERT_TRUE(db.save(r).ok());
  }
  SqliteBackend again(schema(), file());
  const QueryResult q = again.query(StoreQuery("Thing").equalTo("on", true));
  ASSERT_TRUE(q.ok()) << q.error->message;
  ASSERT_EQ(q.records.size(), 1u);
  const StoreRecord& r = q.records[0];
  EXPECT_EQ(r.getString("name"), std::string("a\0b", 3));
  EXPECT_EQ(r.getInt("n"), std::int64_t{1} << 40);
  EXPECT_EQ(r.getNumber("x"), -0.1);
  EXPECT_TRUE(r.getBool("on"));
  EXPECT_EQ(r.getDate("at"), StoreDate::fromCivil(1969, 7, 20, 20, 17, 40, 5));
  // Checked while again is still open, because SQLite deletes the -wal file when the last
  // connection closes cleanly.
  EXPECT_TRUE(fs::exists(temp.path() / "online.sqlite3-wal")) << "the file is in WAL mode";
}

TEST_F(SqliteBackendTest, UnsetFieldsStayUnset) {
  SqliteBackend db(schema(), file());
  StoreRecord r("Thing");
  r.set("name", "only");
  ASSERT_TRUE(db.save(r).ok());
  const QueryResult q = db.query(StoreQuery("Thing"));
  ASSERT_EQ(q.records.size(), 1u);
  EXPECT_TRUE(q.records[0].has("name"));
  // Unset must stay distinct from 0 and false, which a getter's result alone could not show.
  EXPECT_FALSE(q.records[0].has("n"));
  EXPECT_FALSE(q.records[0].has("on"));
}

TEST_F(SqliteBackendTest, AFileFromAnOlderGameGainsTheNewFields) {
  {
    // Makes the file with the smaller schema, so its table has no "colour".
    SqliteBackend old(schema(), file());
    StoreRecord r("Thing");
    r.set("name", "old");
    ASSERT_TRUE(old.save(r).ok());
  }
  SqliteBackend now(schema(true), file());
  StoreRecord r("Thing");
  r.set("name", "new");
  r.set("colour", "red");
  const SaveResult s = now.save(r);
  ASSERT_TRUE(s.ok()) << s.error->message;
  // Descending order puts "old" before "new", which fixes the indexes used below.
  const QueryResult q = now.query(StoreQuery("Thing").orderDescending("name"));
  ASSERT_EQ(q.records.size(), 2u);
  EXPECT_EQ(q.records[0].getString("name"), "old");
  // The row from before the field existed reads as unset, not as empty text.
  EXPECT_FALSE(q.records[0].has("colour"));
  EXPECT_EQ(q.records[1].getString("colour"), "red");
}

TEST_F(SqliteBackendTest, ADamagedFileGivesAStorageErrorAndIsLeftAsItWas) {
  const std::string garbage = "this is no database, just a file that took the name" + std::string(4000, 'x');
  // The temporary stream is destroyed at the end of the statement, so the file is complete and
  // closed before the backend opens it.
  std::ofstream(file(), std::ios::binary) << garbage;
  // A neighbour in the same folder, checked at the end to show that the failure touches no other
  // file.
  std::ofstream(temp.path() / "preferences.json") << "{}";
  SqliteBackend db(schema(), file());
  StoreRecord r("Thing");
  r.set("name", "a");
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second tries to open again
    const SaveResult s = db.save(r);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error->kind, StoreErrorKind::Storage);
    // The message has to name the file and carry SQLite's reason, so that a log line is enough to
    // act on.
    EXPECT_NE(s.error->message.find("online.sqlite3"), std::string::npos) << s.error->message;
    EXPECT_NE(s.error->message.find("not a database"), std::string::npos) << s.error->message;
    const QueryResult q = db.query(StoreQuery("Thing"));
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error->kind, StoreErrorKind::Storage);
  }
  EXPECT_EQ(bytesOf(file()), garbage);
  EXPECT_EQ(bytesOf(temp.path() / "preferences.json"), "{}");
}

TEST_F(SqliteBackendTest, AFileThatCannotBeMadeGivesAStorageError) {
  // A plain file stands where the path needs a folder, so neither the folder nor the database can
  // be created.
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
    // 2000 names of over 200 characters come to more than 400,000 bytes, well above the 64 KiB
    // asked for below.
    for (int i = 0; i < 2000; ++i) {
      StoreRecord r("Thing");
      r.set("name", "thing " + std::to_string(i) + std::string(200, 'y'));
      r.set("n", i);
      many.push_back(r);
    }
    // insertMany returns an error or nothing, so false means success.
    ASSERT_FALSE(db.insertMany(many));
  }
  // Keep the header and the first pages, lose the rest (a copy cut short).
  const std::string whole = bytesOf(file());
  ASSERT_GT(whole.size(), 64u * 1024);
  // A leftover -wal file could supply pages that the cut takes away. Removing a file that is not
  // there is no error.
  fs::remove(temp.path() / "online.sqlite3-wal");
  fs::remove(temp.path() / "online.sqlite3-shm");
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << whole.substr(0, 16 * 1024);
  SqliteBackend db(schema(), file());
  // Sorting and asking for 1000 records makes the query need pages beyond the 16 KiB kept. It has
  // to report an error, not return the records it could still reach.
  const QueryResult q = db.query(StoreQuery("Thing").orderDescending("name").limit(1000));
  ASSERT_FALSE(q.ok()) << q.records.size() << " records";
  EXPECT_EQ(q.error->kind, StoreErrorKind::Storage) << q.error->message;
}

TEST_F(SqliteBackendTest, ManyRecordsGoInOneTransactionOrNotAtAll) {
  SqliteBackend db(schema(), file());
  StoreRecord good("Thing"), bad("Thing");
  good.set("name", "good");
  // set accepts text for an integer field because a record does not know the schema; the mismatch
  // comes out in insertMany.
  bad.set("n", "wrong type");
  // The bad record is last, so the two good ones before it have to be undone or held back as well.
  const auto error = db.insertMany({good, good, bad});
  ASSERT_TRUE(error);
  // The fault lies in the caller's data, hence BadRequest and not Storage.
  EXPECT_EQ(error->kind, StoreErrorKind::BadRequest);
  EXPECT_TRUE(db.query(StoreQuery("Thing")).records.empty());
}

}  // namespace
}  // namespace zop
