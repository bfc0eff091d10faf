// One contract, two stores: the embedded SQLite store and a real Parse Server. Both must give
// the game the same answers. The Parse instance reads its server from ZOP_TEST_PARSE_URL,
// ZOP_TEST_PARSE_APP_ID and ZOP_TEST_PARSE_CLIENT_KEY and fails when they are missing; it is
// registered as its own ctest test, next to the server it needs. Records carry a fresh token
// in their IDs, so tests on a shared server only see their own. The records keep the server's
// rules: the installation claims its player ID before it writes, counters start at 0 and move by
// single steps, and only the filters and orders the game uses are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ObjectStore.h"
#include "engine/platform/OpenObjectStore.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "tests/support/TempFolder.h"

namespace zop::online {
namespace {

// Runs the same test bodies against both kinds of store, each test with a store opened in SetUp
// and a player ID, run_, claimed there. The helpers claim(), run() and save() turn the callback
// interface into plain calls: start the work, wait until the store is idle, deliver, and hand back
// what the callback kept. Tests about timing, ownership of callbacks or parallel writers call the
// store directly instead. Where the stores may rightly differ, parse() or the parameter selects
// what is expected.
enum class Kind { Sqlite, ParseServer };

// One fixed letter and 11 random ones make 12 characters. The generator is static, so it is seeded
// once and later calls go on with its sequence. The table has 36 characters before its closing
// null, which the remainder therefore never reaches.
std::string token() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string t = "t";
  for (int i = 0; i < 11; ++i) t += letters[random() % 36];
  return t;
}

// GoogleTest builds a new fixture for each test, so no test sees the folder, store or player ID of
// another.
class StoreContract : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    // A variable that is set but empty counts as missing. The failure returns from SetUp before a
    // store is opened.
    if (GetParam() == Kind::ParseServer) {
      for (const char* name : {"ZOP_TEST_PARSE_URL", "ZOP_TEST_PARSE_APP_ID", "ZOP_TEST_PARSE_CLIENT_KEY"})
        if (!std::getenv(name) || !*std::getenv(name))
          GTEST_FAIL() << name << " is not set: the Parse Server contract needs a running test server";
    }
    store = open();
    ASSERT_TRUE(store);
    // rfind with position 0 is a prefix test. Without this check a wrong setup could open the
    // embedded store under the server's name, and the server's tests would pass without touching
    // it.
    if (GetParam() == Kind::ParseServer) ASSERT_EQ(store->description().rfind("Parse Server", 0), 0u);
    else ASSERT_EQ(store->description().rfind("embedded", 0), 0u);
    // The game claims its player ID before it writes under it.
    const ClaimResult claimed = claim(run_);
    ASSERT_TRUE(claimed.ok()) << claimed.error->message;
  }

  // Another store on the same data (a second copy of the game, or another player).
  std::unique_ptr<ObjectStore> open(std::string secret = kSecret) {
    // For the embedded store each lookup answers null, so settings in the real environment cannot
    // lead it to a server. For Parse Server the game's variable names are mapped to the test's
    // own, so a server set up for playing is not written to by the tests.
    EnvLookup env = [kind = GetParam()](const char* name) -> const char* {
      if (kind == Kind::Sqlite) return nullptr;
      const std::string n = name;
      if (n == "ZOP_PARSE_URL") return std::getenv("ZOP_TEST_PARSE_URL");
      if (n == "ZOP_PARSE_APP_ID") return std::getenv("ZOP_TEST_PARSE_APP_ID");
      if (n == "ZOP_PARSE_CLIENT_KEY") return std::getenv("ZOP_TEST_PARSE_CLIENT_KEY");
      return nullptr;
    };
    auto s = openObjectStore(onlineSchema(), folder.path(), env);
    // The secret is copied into the function, which the store may call after open() has returned
    // and its parameter is gone.
    s->setOwnerSecret([secret] { return secret; });
    return s;
  }
  static constexpr const char* kSecret = "contract-test-owner-secret-0123456789abcdef";
  // On the server the secret is what tells installations apart. open() without an argument is a
  // second copy of the same installation; with this one it is another player.
  static constexpr const char* kOtherSecret = "contract-test-other-secret-0123456789abcdef";

  // Uses the fixture's store when `on` is null. A missing answer is recorded as a failure, but the
  // helper still returns an error result, so the caller can go on to its own checks.
  ClaimResult claim(const std::string& id, ObjectStore* on = nullptr) {
    ObjectStore& s = on ? *on : *store;
    std::optional<ClaimResult> out;
    s.claim(id, [&](const ClaimResult& r) { out = r; });
    s.waitIdle();
    s.deliver();
    if (!out) ADD_FAILURE() << "no result delivered";
    return out ? *out : ClaimResult{StoreError{StoreErrorKind::Storage, "none"}};
  }
  bool parse() const { return GetParam() == Kind::ParseServer; }

  QueryResult run(const StoreQuery& q, ObjectStore* on = nullptr) {
    ObjectStore& s = on ? *on : *store;
    // An optional, so that a callback that never ran is not mistaken for an empty result.
    std::optional<QueryResult> out;
    s.query(q, [&](const QueryResult& r) { out = r; });
    s.waitIdle();
    s.deliver();
    if (!out) ADD_FAILURE() << "no result delivered";
    if (out) return *out;
    QueryResult none;
    none.error = StoreError{StoreErrorKind::Storage, "none"};
    return none;
  }

  // Takes the record by reference and applies the answer to it. After a successful save it carries
  // its object ID and has no pending changes, so saving it again is an update. Keep a copy
  // beforehand if the same request is needed twice.
  SaveResult save(StoreRecord& record, ObjectStore* on = nullptr) {
    ObjectStore& st = on ? *on : *store;
    std::optional<SaveResult> out;
    st.save(record, [&](const SaveResult& r) { out = r; });
    st.waitIdle();
    st.deliver();
    if (!out) ADD_FAILURE() << "no result delivered";
    SaveResult r;
    r.error = StoreError{StoreErrorKind::Storage, "none"};
    if (out) r = *out;
    record.applySaved(r);
    return r;
  }

  // Makes a record that passes the store's rules, for callers to change one field at a time. The
  // course ID has to begin with the uploader's ID: with run_ as uploader, run_ + "-0003" is
  // accepted.
  StoreRecord course(const std::string& cid) {
    StoreRecord c{std::string(kCourseClass)};
    c.set(kCourseId, cid);
    c.set(kUploaderId, run_);
    c.set(kCourseName, "コース " + cid);
    c.set(kPlayerName, "Zop");
    c.set(kStars, 0);
    c.set(kPlays, 0);
    c.set(kClears, 0);
    c.set(kCourseData, std::string(260, '0'));
    c.set(kUploadTime, *StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
    return c;
  }

  // Works on its own copy and returns it with the object ID filled in. The error is read only when
  // the check has failed, as the streamed message is not evaluated otherwise.
  StoreRecord saved(StoreRecord record) {
    SaveResult r = save(record);
    EXPECT_TRUE(r.ok()) << r.error->message;
    return record;
  }

  // Counts `times` clears on a stored record, each its own save: a clear with its play, the one
  // step one installation may make again and again.
  void clears(StoreRecord& record, int times) {
    for (int i = 0; i < times; ++i) {
      // This record names only the class and object ID, so the save sends the two steps and no
      // other field. Both steps go into one save because a clear without its play is refused.
      StoreRecord s = StoreRecord::stored(record.className(), record.objectId(), {}, {}, {});
      s.increment(kPlays);
      s.increment(kClears);
      store->save(s, [](const SaveResult& r) { EXPECT_TRUE(r.ok()) << r.error->message; });
    }
    // The saves are only started in the loop; they are waited for and delivered together here.
    store->waitIdle();
    store->deliver();
  }

  std::vector<std::int64_t> stars(const QueryResult& r) {
    std::vector<std::int64_t> out;
    for (const StoreRecord& c : r.records) out.push_back(c.getInt(kStars, -1));
    return out;
  }

  // Declared before the store and so destroyed after it: the store is closed while the folder
  // object still exists.
  test::TempFolder folder;
  std::unique_ptr<ObjectStore> store;
  std::string run_ = token();
};

TEST_P(StoreContract, SavedCourseComesBackWithEveryFieldItsIdAndTimes) {
  StoreRecord c = course(run_ + "-0003");
  // Far longer than the 260 characters course() fills in, so that a store cutting long text short
  // would be noticed.
  c.set(kCourseData, std::string(12001, '7'));
  const StoreDate before = StoreDate::now();
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_TRUE(r.created);
  ASSERT_EQ(r.objectId.size(), 10u);
  EXPECT_TRUE(StoreSchema::isObjectId(r.objectId));
  // The server keeps its own clock: allow for a little drift on one machine.
  EXPECT_LT(std::abs(r.createdAt.millis - before.millis), 60'000);
  // save() applied the answer to the local record, so it now knows its ID and counts as unchanged.
  EXPECT_EQ(c.objectId(), r.objectId);
  EXPECT_FALSE(c.hasChanges());

  const QueryResult found = run(courseById(run_ + "-0003"));
  ASSERT_TRUE(found.ok()) << found.error->message;
  ASSERT_EQ(found.records.size(), 1u);
  const StoreRecord& f = found.records[0];
  EXPECT_EQ(f.objectId(), r.objectId);
  // The creation time reported by the save must be the one a later query gives, to the
  // millisecond.
  EXPECT_EQ(f.createdAt(), std::optional<StoreDate>(r.createdAt));
  EXPECT_TRUE(f.updatedAt().has_value());
  EXPECT_EQ(f.getString(kCourseId), run_ + "-0003");
  EXPECT_EQ(f.getString(kUploaderId), run_);
  EXPECT_EQ(f.getString(kCourseName), "コース " + run_ + "-0003");
  EXPECT_EQ(f.getString(kPlayerName), "Zop");
  EXPECT_EQ(f.getInt(kStars, -1), 0);
  EXPECT_EQ(f.getInt(kPlays, -1), 0);
  EXPECT_EQ(f.getInt(kClears, -1), 0);
  EXPECT_EQ(f.getString(kCourseData), std::string(12001, '7'));
  ASSERT_TRUE(f.getDate(kUploadTime).has_value());
  if (parse()) {
    // The server stamps the upload itself; the client's date is not taken.
    EXPECT_NE(f.getDate(kUploadTime), StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
    EXPECT_LT(std::abs(f.getDate(kUploadTime)->millis - before.millis), 60'000);
  }
}

TEST_P(StoreContract, RankingScoresKeepTheirSinglePrecisionValue) {
  StoreRecord h{std::string(kRankingClass)};
  h.set(kPlayerId, run_);
  h.set(kPlayerName, "ゾップ");
  // 123.4 and 99999.9 have no exact binary form, so they show whether the value survives storage
  // and the cast back to float. The 0 is there because the read's default of -1 would expose a
  // field that was lost.
  const float scores[] = {123.4f, 0.0f, 99999.9f, 1.5f, 7.25f};
  for (int i = 0; i < 5; ++i) h.set(scoreField(kScoreLetters[i]), scores[i]);
  saved(h);
  const QueryResult r = run(rankingRecord(run_));
  ASSERT_TRUE(r.ok()) << r.error->message;
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].getString(kPlayerName), "ゾップ");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<float>(r.records[0].getNumber(scoreField(kScoreLetters[i]), -1)), scores[i]) << i;
}

TEST_P(StoreContract, TheGamesFiltersHoldExactlyAndOthersAreRefused) {
  saved(course(run_ + "-0001"));
  saved(course(run_ + "-0002"));
  struct Case {
    std::string_view cls, field;
    std::string value;
    std::vector<std::string> cids;  // found; empty with a code: refused with it
    int code = 0;
  };
  // The last three rows use fields that exist, so the refusal is about the filter itself:
  // kInvalidQuery, not an empty list. An unmatched but permitted filter is a success with no
  // records.
  const Case cases[] = {
      {kCourseClass, kCourseId, run_ + "-0002", {run_ + "-0002"}},
      {kCourseClass, kCourseId, run_ + "-9999", {}},
      {kCourseClass, kCourseId, run_ + "-000", {}},  // exact, not a prefix
      {kCourseClass, kUploaderId, run_, {}, storeCode::kInvalidQuery},
      {kCourseClass, kPlayerName, "Zop", {}, storeCode::kInvalidQuery},
      {kRankingClass, kPlayerName, "Zop", {}, storeCode::kInvalidQuery},
  };
  for (const Case& c : cases) {
    StoreQuery q{std::string(c.cls)};
    q.equalTo(std::string(c.field), c.value);
    const QueryResult r = run(q);
    if (c.code) {
      ASSERT_FALSE(r.ok()) << c.field << " " << c.value;
      EXPECT_EQ(r.error->kind, StoreErrorKind::Refused) << c.field;
      EXPECT_EQ(r.error->code, c.code) << c.field;
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error->message;
    std::vector<std::string> cids;
    for (const StoreRecord& rec : r.records) cids.push_back(rec.getString(kCourseId));
    EXPECT_EQ(cids, c.cids) << c.field << " " << c.value;
  }
}

TEST_P(StoreContract, DescendingOrderThenSkipThenLimit) {
  // Scores far above any player's, and above those of an earlier run on the same server (they
  // grow with the clock), so this run's records are the top of the list; each player ID is
  // claimed by its first write.
  const double seconds = static_cast<double>(StoreDate::now().millis / 1000 % 30000);
  // The seconds run from 0 to 29999, so the top is at most about 3.3e38, still below the largest
  // float of about 3.4e38. Seven records span 6e32, less than the 1e33 that one second adds, so a
  // later run in the same cycle lies wholly above an earlier one. Floats this large are about 2e31
  // apart, so a gap of 1e32 keeps neighbours distinct.
  const float gap = 1e32f, top = static_cast<float>(3e38 + seconds * 1e33);
  // Saved in mixed order, so that the order of insertion cannot pass for the order by score.
  for (int k : {3, 0, 6, 1, 5, 2, 4}) {
    StoreRecord h{std::string(kRankingClass)};
    h.set(kPlayerId, run_ + "r" + std::to_string(k));
    h.set(kPlayerName, "P" + std::to_string(k));
    for (char letter : kScoreLetters) h.set(scoreField(letter), 0.0f);
    h.set("ScoreB", top - gap * static_cast<float>(k));
    // ScoreD rises with k while ScoreB falls, so the two lists rank these players in opposite
    // order.
    h.set("ScoreD", gap * static_cast<float>(k));
    saved(h);
  }
  struct Case {
    const char* order;
    int limit, skip;  // -1: not set
    std::vector<int> players;
  };
  // Skip counts before limit: skip 2 with limit 3 gives ranks 2, 3 and 4. Skip 5 leaves only
  // players 5 and 6 of this run; a third record can only be someone else's and is filtered out
  // below.
  const Case cases[] = {
      {"ScoreB", 7, -1, {0, 1, 2, 3, 4, 5, 6}},
      {"ScoreB", 3, -1, {0, 1, 2}},
      {"ScoreB", 3, 2, {2, 3, 4}},
      {"ScoreB", 3, 5, {5, 6}},
  };
  for (const Case& c : cases) {
    StoreQuery q{std::string(kRankingClass)};
    q.orderDescending(c.order);
    if (c.limit >= 0) q.limit(c.limit);
    if (c.skip >= 0) q.skip(c.skip);
    const QueryResult r = run(q);
    ASSERT_TRUE(r.ok()) << r.error->message;
    std::vector<int> players;
    for (const StoreRecord& h : r.records) {
      const std::string id = h.getString(kPlayerId);
      // Other players' records on a shared server are passed over. For our own the number follows
      // the 12-character token and the "r", so it starts at index 13.
      if (id.rfind(run_ + "r", 0) == 0) players.push_back(std::stoi(id.substr(run_.size() + 1)));
    }
    EXPECT_EQ(players, c.players) << c.order << " limit " << c.limit << " skip " << c.skip;
  }
  // The own line: the player's record found by its ID, under the list's order.
  const QueryResult own = run(ownRankingLine('D', run_ + "r4"));
  ASSERT_TRUE(own.ok()) << own.error->message;
  ASSERT_EQ(own.records.size(), 1u);
  EXPECT_EQ(own.records[0].getString(kPlayerName), "P4");
}

TEST_P(StoreContract, NewestFirstByUploadTime) {
  // Made one after the other, with client dates in the same order: the newest list has them
  // the other way round, whichever of the two stamps the store keeps.
  for (int day : {2, 5, 9}) {
    StoreRecord c = course(run_ + "-000" + std::to_string(day));
    c.set(kUploadTime, *StoreDate::fromCivil(2026, 11, day, 12, 0, 0));
    saved(c);
  }
  // The limit is raised to its maximum because courses of other runs may share the newest list on
  // a server.
  const QueryResult r = run(courseList(CourseOrder::Newest, 0).limit(kMaxQueryLimit));
  ASSERT_TRUE(r.ok()) << r.error->message;
  std::vector<std::string> cids;
  for (const StoreRecord& c : r.records)
    if (c.getString(kUploaderId) == run_) cids.push_back(c.getString(kCourseId));
  EXPECT_EQ(cids, (std::vector<std::string>{run_ + "-0009", run_ + "-0005", run_ + "-0002"}));
}

TEST_P(StoreContract, SavingAFoundRecordUpdatesItInPlace) {
  StoreRecord first = saved(course(run_ + "-0001"));
  // Gives the counter a value of 4 first, so that setting it to 0 below is a real change and not
  // what was there anyway.
  clears(first, 4);
  QueryResult found = run(courseById(run_ + "-0001"));
  ASSERT_EQ(found.records.size(), 1u);
  StoreRecord c = found.records[0];
  c.set(kCourseName, "renamed");
  c.set(kClears, 0);
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_FALSE(r.created);
  // The same object ID and `created` false together show an update; the query after it checks that
  // no second record appeared.
  EXPECT_EQ(r.objectId, found.records[0].objectId());

  found = run(courseById(run_ + "-0001"));
  ASSERT_EQ(found.records.size(), 1u) << "an update makes no second record";
  EXPECT_EQ(found.records[0].getString(kCourseName), "renamed");
  EXPECT_EQ(found.records[0].getInt(kClears, -1), 0);
  EXPECT_EQ(found.records[0].getString(kPlayerName), "Zop") << "fields not set stay";
  EXPECT_GE(found.records[0].updatedAt()->millis, found.records[0].createdAt()->millis);
}

TEST_P(StoreContract, IncrementsFromTwoStoresAtOnceAllCount) {
  StoreRecord c = saved(course(run_ + "-0001"));
  // Opened with the same secret, so both stores act for one installation and may write the same
  // course.
  std::unique_ptr<ObjectStore> other = open();
  constexpr int kEach = 20;
  std::vector<std::int64_t> seen;
  // Clears: each one counts its play too, however close together.
  for (ObjectStore* s : {store.get(), other.get()})
    for (int i = 0; i < kEach; ++i) {
      StoreRecord step = StoreRecord::stored(c.className(), c.objectId(), {}, {}, {});
      step.increment(kPlays);
      step.increment(kClears);
      // The callbacks run only inside deliver(), on this thread, so the plain vector needs no lock
      // although two stores are at work.
      s->save(step, [&seen](const SaveResult& r) {
        EXPECT_TRUE(r.ok()) << r.error->message;
        if (auto it = r.counters.find(std::string(kPlays)); it != r.counters.end())
          seen.push_back(std::get<std::int64_t>(it->second));
      });
    }
  // Both stores are idle before either delivers, so their saves can overlap in time.
  store->waitIdle();
  other->waitIdle();
  store->deliver();
  other->deliver();
  ASSERT_EQ(seen.size(), 2u * kEach) << "every save reports the counter's new value";
  std::sort(seen.begin(), seen.end());
  // Sorting is needed because results arrive store by store, while the totals may interleave. The
  // 40 saves must report 1 to 40, each once: had two of them read the same old value, a total
  // would appear twice and the last would be missing.
  for (int i = 0; i < 2 * kEach; ++i) EXPECT_EQ(seen[i], i + 1) << "each step saw its own total";

  const QueryResult r = run(courseById(run_ + "-0001"));
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].getInt(kPlays), 2 * kEach);
  EXPECT_EQ(r.records[0].getInt(kClears), 2 * kEach);
  EXPECT_EQ(r.records[0].getInt(kStars, -1), 0) << "fields not stepped stay";
}

TEST_P(StoreContract, AppliedIncrementLeavesTheRecordWithTheStoredValue) {
  StoreRecord c = saved(course(run_ + "-0001"));
  clears(c, 2);
  // The local record still says 0 clears, so counting locally would give 1. The store has 2 from
  // the clears above and answers 3, which save() then puts into the record.
  c.increment(kPlays);
  c.increment(kClears);
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_EQ(c.getInt(kClears), 3) << "the steps of others count";
  EXPECT_FALSE(c.hasChanges());
}

TEST_P(StoreContract, CountersFollowTheirRulesAndARepeatedRequestIsAppliedOnce) {
  const StoreRecord c = saved(course(run_ + "-0001"));
  std::unique_ptr<ObjectStore> other = open(kOtherSecret);
  // The other installation needs a claim of its own first, as one without a claim is refused when
  // it counts.
  ASSERT_TRUE(claim(run_ + "o", other.get()).ok());
  struct Step {
    const char* what;
    ObjectStore* on;
    std::string_view field;
    int amount;
    int code;  // 0: applied
    std::int64_t after;
    bool serverOnly = false;  // the embedded store has one installation only
  };
  // The rows build on each other, so their order matters. A star can be given once and taken back
  // once per installation. A second play right after the first succeeds but leaves the total
  // alone, unlike the second star, which is an error.
  const Step steps[] = {
      {"a star", store.get(), kStars, 1, 0, 1},
      {"a second star", store.get(), kStars, 1, 4102, 1},
      {"another installation's star", other.get(), kStars, 1, 0, 2, true},
      {"taken back", store.get(), kStars, -1, 0, 0},
      {"taken back again", store.get(), kStars, -1, 4103, 0},
      {"a play", store.get(), kPlays, 1, 0, 1},
      {"a play right after", store.get(), kPlays, 1, 0, 1},  // answered, not counted
      {"another installation's play", other.get(), kPlays, 1, 0, 2, true},
  };
  std::int64_t others = 0;  // what the other installation's steps added
  for (const Step& s : steps) {
    if (s.serverOnly && !parse()) continue;
    StoreRecord r = StoreRecord::stored(c.className(), c.objectId(), {}, {}, {});
    r.increment(s.field, s.amount);
    // A new request ID for each step, so that a refusal comes from the counter's rule and not from
    // being seen as a repeat.
    r.setRequestId(StoreRecord::newRequestId());
    const SaveResult out = save(r, s.on);
    if (s.code) {
      ASSERT_FALSE(out.ok()) << s.what;
      EXPECT_EQ(out.error->kind, StoreErrorKind::Refused) << s.what;
      EXPECT_EQ(out.error->code, s.code) << s.what;
    } else {
      EXPECT_TRUE(out.ok()) << s.what << ": " << out.error->message;
    }
    // Read from the store again after every step, so a refused one is also shown to have changed
    // nothing.
    const QueryResult now = run(courseById(run_ + "-0001"));
    ASSERT_EQ(now.records.size(), 1u);
    if (s.serverOnly) ++others;
    // For stars, `after` leaves out the other installation's star, which is added here where it
    // was given. Taking ours back thus expects 0 on the embedded store but 0 + 1 = 1 on the
    // server. Server-only rows state the full total themselves, so nothing is added to them.
    EXPECT_EQ(now.records[0].getInt(s.field, -1), s.after + (s.field == kStars && !s.serverOnly ? others : 0)) << s.what;
  }

  // A retry whose first answer was lost: the same id, applied once.
  StoreRecord retry = StoreRecord::stored(c.className(), c.objectId(), {}, {}, {});
  // A clear with its play is used because it may be repeated at once; a lone play right after
  // another would not be counted, and the repeat would prove nothing.
  retry.increment(kPlays);
  retry.increment(kClears);
  retry.setRequestId(StoreRecord::newRequestId());
  // Copied before the save, because save() applies the answer to its record. The copy still holds
  // the steps and the request ID, as a true retry would.
  const StoreRecord again = retry;
  ASSERT_TRUE(save(retry).ok());
  StoreRecord second = again;
  const SaveResult repeat = save(second);
  // The repeat is not answered as a success: the caller has to take kDuplicateRequest as the sign
  // that the first request went through.
  ASSERT_FALSE(repeat.ok());
  EXPECT_EQ(repeat.error->kind, StoreErrorKind::Refused);
  EXPECT_EQ(repeat.error->code, storeCode::kDuplicateRequest);
  EXPECT_EQ(run(courseById(run_ + "-0001")).records[0].getInt(kClears), 1);
}

TEST_P(StoreContract, AnIdBelongsToTheInstallationThatClaimedItFirst) {
  std::unique_ptr<ObjectStore> other = open(kOtherSecret);
  // SetUp has already claimed run_ with the first secret, so on the server this claim comes too
  // late.
  const ClaimResult taken = claim(run_, other.get());
  StoreRecord squat = course(run_ + "-0007");
  const SaveResult write = save(squat, other.get());
  StoreRecord step = StoreRecord::stored(std::string(kCourseClass), "abcdefghij", {}, {}, {});
  if (!parse()) {
    // One installation per embedded store: there is no one else to claim against.
    EXPECT_TRUE(taken.ok());
    EXPECT_TRUE(write.ok());
    return;
  }
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.error->code, 4101);
  ASSERT_FALSE(write.ok());
  EXPECT_EQ(write.error->kind, StoreErrorKind::Refused);
  EXPECT_EQ(write.error->code, 4101);
  // The refused course must not have been stored either.
  EXPECT_TRUE(run(courseById(run_ + "-0007")).records.empty());
  const ClaimResult zero = claim("0");
  ASSERT_FALSE(zero.ok());
  // The ID "0" is turned down with a code of its own, not with the 4101 that means the ID is
  // taken.
  EXPECT_EQ(zero.error->code, storeCode::kOperationForbidden);

  // An installation that claimed nothing on this server cannot count.
  const StoreRecord c = saved(course(run_ + "-0001"));
  std::unique_ptr<ObjectStore> stranger = open("contract-test-stranger-secret-0123456789ab");
  StoreRecord play = StoreRecord::stored(c.className(), c.objectId(), {}, {}, {});
  play.increment(kPlays);
  play.setRequestId(StoreRecord::newRequestId());
  const SaveResult counted = save(play, stranger.get());
  ASSERT_FALSE(counted.ok());
  // Never having claimed (4104) is told apart from using an ID that belongs to someone else
  // (4101).
  EXPECT_EQ(counted.error->code, 4104);
}

TEST_P(StoreContract, RefusedOperationsComeBackAsErrors) {
  struct Case {
    const char* name;
    // Each row fills either `query` or `record`. The other is null, which leaves an empty
    // std::function, and the loop below tests for that to choose the call.
    std::function<StoreQuery()> query;
    std::function<StoreRecord()> record;
    StoreErrorKind kind;
    // With 0 only the kind of error is compared, as in the BadRequest and NotFound rows.
    int code = 0;
  };
  const std::string cls(kCourseClass);
  // Starts each row from a record that would be accepted, so that the one field changed is the
  // only possible cause of the refusal.
  const auto valid = [&] { return course(run_ + "-0042"); };
  // BadRequest is for what does not fit the schema, Refused for what fits but breaks a rule:
  // ordering by "nope" is the first, ordering by clears the second. The update rows name a
  // well-formed ID with no record behind it. A step of two must be refused for its size, while the
  // valid single step in the last row gets as far as NotFound.
  const Case cases[] = {
      {"query of an unknown class", [] { return StoreQuery("NoSuchClass"); }, nullptr, StoreErrorKind::BadRequest},
      {"filter on an unknown field", [&] { return StoreQuery(cls).equalTo("nope", 1); }, nullptr,
       StoreErrorKind::BadRequest},
      {"filter of the wrong type", [&] { return StoreQuery(cls).equalTo(std::string(kCourseId), 3); }, nullptr,
       StoreErrorKind::BadRequest},
      {"order by an unknown field", [&] { return StoreQuery(cls).orderDescending("nope"); }, nullptr,
       StoreErrorKind::BadRequest},
      {"order the game never asks for", [&] { return StoreQuery(cls).orderDescending(std::string(kClears)); }, nullptr,
       StoreErrorKind::Refused, storeCode::kInvalidQuery},
      {"negative skip", [&] { return StoreQuery(cls).skip(-1); }, nullptr, StoreErrorKind::Refused, storeCode::kInvalidQuery},
      {"skip past the bound", [&] { return StoreQuery(cls).skip(kMaxQuerySkip + 1); }, nullptr, StoreErrorKind::Refused,
       storeCode::kInvalidQuery},
      {"limit over the bound", [&] { return StoreQuery(cls).limit(kMaxQueryLimit + 1); }, nullptr,
       StoreErrorKind::Refused, storeCode::kInvalidQuery},
      {"save of an unknown class", nullptr, [] { StoreRecord r("NoSuchClass"); r.set("x", 1); return r; },
       StoreErrorKind::BadRequest},
      {"unknown field", nullptr, [&] { StoreRecord r(cls); r.set("nope", 1); return r; }, StoreErrorKind::BadRequest},
      {"text in a counter", nullptr, [&] { StoreRecord r(cls); r.set(kStars, "3"); return r; },
       StoreErrorKind::BadRequest},
      {"broken UTF-8", nullptr, [&] { StoreRecord r(cls); r.set(kCourseName, "\xff\xfe"); return r; },
       StoreErrorKind::BadRequest},
      {"increment of a text field", nullptr,
       [&] { auto r = StoreRecord::stored(cls, "abcdefghij", {}, {}, {}); r.increment(kCourseName); return r; },
       StoreErrorKind::BadRequest},
      {"a name with a control character", nullptr, [&] { auto r = valid(); r.set(kPlayerName, "Zo\np"); return r; },
       StoreErrorKind::Refused, storeCode::kValidation},
      {"a name too long", nullptr,
       [&] { auto r = valid(); r.set(kCourseName, std::string(kMaxTextChars + 1, 'a')); return r; },
       StoreErrorKind::Refused, storeCode::kValidation},
      {"a course string outside the code set", nullptr,
       [&] { auto r = valid(); r.set(kCourseData, "11A1"); return r; }, StoreErrorKind::Refused, storeCode::kValidation},
      {"a course string too long", nullptr,
       [&] { auto r = valid(); r.set(kCourseData, std::string(kMaxCourseDataChars + 1, '1')); return r; },
       StoreErrorKind::Refused, storeCode::kValidation},
      {"a negative counter", nullptr, [&] { auto r = valid(); r.set(kStars, -1); return r; }, StoreErrorKind::Refused,
       storeCode::kValidation},
      {"a step of two", nullptr,
       [&] { auto r = StoreRecord::stored(cls, "abcdefghij", {}, {}, {}); r.increment(kPlays, 2); return r; },
       StoreErrorKind::Refused, storeCode::kValidation},
      {"a clear without its play", nullptr,
       [&] { auto r = StoreRecord::stored(cls, "abcdefghij", {}, {}, {}); r.increment(kClears); return r; },
       StoreErrorKind::Refused, storeCode::kValidation},
      {"a course ID that is not its player's", nullptr,
       [&] { auto r = valid(); r.set(kCourseId, "x" + run_ + "-0042"); return r; }, StoreErrorKind::Refused,
       storeCode::kValidation},
      {"a course without its player ID", nullptr,
       [&] { StoreRecord r(cls); r.set(kCourseId, run_ + "-0042"); return r; }, StoreErrorKind::Refused,
       storeCode::kValidation},
      {"update of a record that is not there", nullptr,
       [&] { auto r = StoreRecord::stored(cls, "zzzzzzzzz0", {}, {}, {}); r.increment(kPlays); return r; },
       StoreErrorKind::NotFound},
  };
  for (const Case& c : cases) {
    std::optional<StoreError> error;
    if (c.query) {
      error = run(c.query()).error;
    } else {
      StoreRecord r = c.record();
      // A copy made for this row is passed, since save() needs a record it can change.
      error = save(r).error;
    }
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->message;
    if (c.code) {
      EXPECT_EQ(error->code, c.code) << c.name;
    }
    EXPECT_FALSE(error->message.empty()) << c.name;
  }
  // The rows built on valid() carry this course ID unless they replace it, so one that slipped
  // through would turn up here.
  EXPECT_TRUE(run(courseById(run_ + "-0042")).records.empty()) << "nothing refused was stored";
}

TEST_P(StoreContract, ResultsWaitForDeliveryAndArriveOnTheCallingThread) {
  saved(course(run_ + "-0001"));
  int calls = 0;
  std::thread::id where;
  store->query(courseById(run_ + "-0001"), [&](const QueryResult& r) {
    ++calls;
    where = std::this_thread::get_id();
    EXPECT_EQ(r.records.size(), 1u);
  });
  StoreRecord c = course(run_ + "-0002");
  store->save(c, [&](const SaveResult&) { ++calls; });
  store->query(StoreQuery("NoSuchClass"), [&](const QueryResult&) { ++calls; });
  EXPECT_EQ(calls, 0) << "never inside the call, not even for a refused query";
  store->waitIdle();
  EXPECT_EQ(calls, 0) << "finished work waits for deliver()";
  // Finished but undelivered results still count as outstanding, and so does the query that was
  // refused for its unknown class.
  EXPECT_EQ(store->outstanding(), 3);
  EXPECT_EQ(store->deliver(), 3);
  EXPECT_EQ(calls, 3);
  // The callback ran on the thread that called deliver(), so it may touch the caller's state
  // without locking.
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(store->deliver(), 0) << "each result is delivered once";
  EXPECT_EQ(store->outstanding(), 0);
}

TEST_P(StoreContract, CallbacksOfAGoneOwnerAreDropped) {
  saved(course(run_ + "-0001"));
  int kept = 0, dropped = 0;
  // Three guards for three fates: this one is destroyed, `reset` stays alive but is reset, and
  // `staying` is left alone.
  auto owner = std::make_unique<CallbackGuard>();
  CallbackGuard staying, reset;
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++dropped; }, owner.get());
  store->save(course(run_ + "-0002"), [&](const SaveResult&) { ++dropped; }, owner.get());
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++dropped; }, &reset);
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++kept; }, &staying);
  // This destroys the guard through its unique_ptr, while the next line calls the guard's own
  // reset(). Either must cut off the callbacks registered with it, and both happen before
  // delivery.
  owner.reset();
  reset.reset();
  store->waitIdle();
  // deliver() counts the callbacks it ran, so the three dropped ones are not included.
  EXPECT_EQ(store->deliver(), 1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(run(courseById(run_ + "-0002")).records.size(), 1u) << "a dropped callback does not drop the save";
}

TEST_P(StoreContract, ClosingWithWorkInFlightIsQuickRunsNoCallbackAndLogsEverySaveItDrops) {
  int calls = 0, dropped = 0;
  // Counts the log lines that report a lost save. It refers to a local variable, so the observer
  // is removed again once the store is closed.
  const int id = addLogObserver([&dropped](std::string_view l) { dropped += l.find("is dropped") != l.npos; });
  for (int i = 0; i < 5; ++i) {
    store->save(course(run_ + "-000" + std::to_string(i)), [&](const SaveResult&) { ++calls; });
    store->query(courseById(run_), [&](const QueryResult&) { ++calls; });
  }
  const auto start = std::chrono::steady_clock::now();
  // Closed without waitIdle() or deliver(), so work may still be queued or under way. Its
  // callbacks must not run, now or later.
  store.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  removeLogObserver(id);
  EXPECT_EQ(calls, 0);
  store = open();
  int kept = 0;
  for (int i = 0; i < 5; ++i) {
    const QueryResult r = run(courseById(run_ + "-000" + std::to_string(i)));
    ASSERT_TRUE(r.ok()) << r.error->message;
    // Each ID finds one record or none, so the sum is the number of saves that reached the data.
    kept += static_cast<int>(r.records.size());
  }
  // A server's save cut short may still have been applied: kept and logged both.
  EXPECT_GE(kept + dropped, 5) << "a save is kept or its loss is logged";
  if (GetParam() == Kind::Sqlite) {
    // Stricter than the check above: for the embedded store a logged loss is not enough, closing
    // must finish the writes.
    EXPECT_EQ(kept, 5) << "the embedded store keeps every save";
  }
}

// Names must be unique within one instantiation. Each of the two below has a single parameter, so
// one fixed name will do, and the instantiation's prefix tells the stores apart.
std::string kindName(const ::testing::TestParamInfo<Kind>&) { return "store"; }

// Two instantiations and not one with two values, so that a test filter can pick the embedded
// store by its prefix and run without a server.
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract, ::testing::Values(Kind::Sqlite), kindName);
INSTANTIATE_TEST_SUITE_P(ParseServer, StoreContract, ::testing::Values(Kind::ParseServer), kindName);

}  // namespace
}  // namespace zop::online
