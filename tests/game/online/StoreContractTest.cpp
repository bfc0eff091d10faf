// One contract, two stores: the embedded SQLite store and a real Parse Server. Both must give
// the game the same answers. The Parse instance reads its server from ZOP_TEST_PARSE_URL,
// ZOP_TEST_PARSE_APP_ID and ZOP_TEST_PARSE_CLIENT_KEY and fails when they are missing; it is
// registered as its own ctest test, next to the server it needs. Records carry a fresh token
// in their IDs, so tests on a shared server only see their own. The records keep the server's
// rules: counters start at 0 and move by single steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

enum class Kind { Sqlite, ParseServer };

std::string token() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string t = "t";
  for (int i = 0; i < 11; ++i) t += letters[random() % 36];
  return t;
}

class StoreContract : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::ParseServer) {
      for (const char* name : {"ZOP_TEST_PARSE_URL", "ZOP_TEST_PARSE_APP_ID", "ZOP_TEST_PARSE_CLIENT_KEY"})
        if (!std::getenv(name) || !*std::getenv(name))
          GTEST_FAIL() << name << " is not set: the Parse Server contract needs a running test server";
    }
    store = open();
    ASSERT_TRUE(store);
    if (GetParam() == Kind::ParseServer) ASSERT_EQ(store->description().rfind("Parse Server", 0), 0u);
    else ASSERT_EQ(store->description().rfind("embedded", 0), 0u);
  }

  // Another store on the same data (a second copy of the game, or another player).
  std::unique_ptr<ObjectStore> open() {
    EnvLookup env = [kind = GetParam()](const char* name) -> const char* {
      if (kind == Kind::Sqlite) return nullptr;
      const std::string n = name;
      if (n == "ZOP_PARSE_URL") return std::getenv("ZOP_TEST_PARSE_URL");
      if (n == "ZOP_PARSE_APP_ID") return std::getenv("ZOP_TEST_PARSE_APP_ID");
      if (n == "ZOP_PARSE_CLIENT_KEY") return std::getenv("ZOP_TEST_PARSE_CLIENT_KEY");
      return nullptr;
    };
    auto s = openObjectStore(onlineSchema(), folder.path(), env);
    s->setOwnerSecret([] { return std::string("contract-test-owner-secret-0123456789abcdef"); });
    return s;
  }

  QueryResult run(const StoreQuery& q, ObjectStore* on = nullptr) {
    ObjectStore& s = on ? *on : *store;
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

  SaveResult save(StoreRecord& record) {
    std::optional<SaveResult> out;
    store->save(record, [&](const SaveResult& r) { out = r; });
    store->waitIdle();
    store->deliver();
    if (!out) ADD_FAILURE() << "no result delivered";
    SaveResult r;
    r.error = StoreError{StoreErrorKind::Storage, "none"};
    if (out) r = *out;
    record.applySaved(r);
    return r;
  }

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

  StoreRecord saved(StoreRecord record) {
    SaveResult r = save(record);
    EXPECT_TRUE(r.ok()) << r.error->message;
    return record;
  }

  // Steps a stored record's counter `times` times by one, each step its own save.
  void step(StoreRecord& record, std::string_view field, int times) {
    for (int i = 0; i < times; ++i) {
      StoreRecord s = StoreRecord::stored(record.className(), record.objectId(), {}, {}, {});
      s.increment(field);
      store->save(s, [](const SaveResult& r) { EXPECT_TRUE(r.ok()) << r.error->message; });
    }
    store->waitIdle();
    store->deliver();
  }

  std::vector<std::int64_t> stars(const QueryResult& r) {
    std::vector<std::int64_t> out;
    for (const StoreRecord& c : r.records) out.push_back(c.getInt(kStars, -1));
    return out;
  }

  test::TempFolder folder;
  std::unique_ptr<ObjectStore> store;
  std::string run_ = token();
};

TEST_P(StoreContract, SavedCourseComesBackWithEveryFieldItsIdAndTimes) {
  StoreRecord c = course(run_ + "-0003");
  c.set(kCourseData, std::string(12001, '7'));
  const StoreDate before = StoreDate::now();
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_TRUE(r.created);
  ASSERT_EQ(r.objectId.size(), 10u);
  EXPECT_TRUE(StoreSchema::isObjectId(r.objectId));
  // The server keeps its own clock: allow for a little drift on one machine.
  EXPECT_LT(std::abs(r.createdAt.millis - before.millis), 60'000);
  EXPECT_EQ(c.objectId(), r.objectId);
  EXPECT_FALSE(c.hasChanges());

  const QueryResult found = run(courseById(run_ + "-0003"));
  ASSERT_TRUE(found.ok()) << found.error->message;
  ASSERT_EQ(found.records.size(), 1u);
  const StoreRecord& f = found.records[0];
  EXPECT_EQ(f.objectId(), r.objectId);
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
  EXPECT_EQ(f.getDate(kUploadTime), StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250));
}

TEST_P(StoreContract, RankingScoresKeepTheirSinglePrecisionValue) {
  StoreRecord h{std::string(kRankingClass)};
  h.set(kPlayerId, run_);
  h.set(kPlayerName, "ゾップ");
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

TEST_P(StoreContract, EqualityFiltersAllHold) {
  saved(course(run_ + "-0001"));
  StoreRecord other = course(run_ + "-0002");
  other.set(kPlayerName, "Mia");
  saved(other);
  StoreRecord third = course(run_ + "-0003");
  third.set(kPlayerName, "Mia");
  saved(third);

  struct Case {
    std::vector<std::pair<std::string_view, std::string>> filters;
    std::vector<std::string> cids;
  };
  const Case cases[] = {
      {{{kCourseId, run_ + "-0002"}}, {run_ + "-0002"}},
      {{{kUploaderId, run_}, {kPlayerName, "Mia"}}, {run_ + "-0002", run_ + "-0003"}},
      {{{kCourseId, run_ + "-0001"}, {kPlayerName, "Mia"}}, {}},
      {{{kCourseId, run_ + "-9999"}}, {}},
      {{{kCourseId, run_ + "-000"}}, {}},  // exact, not a prefix
  };
  for (const Case& c : cases) {
    StoreQuery q{std::string(kCourseClass)};
    for (const auto& [field, value] : c.filters) q.equalTo(std::string(field), value);
    const QueryResult r = run(q);
    ASSERT_TRUE(r.ok()) << r.error->message;
    std::vector<std::string> cids;
    for (const StoreRecord& rec : r.records) cids.push_back(rec.getString(kCourseId));
    std::sort(cids.begin(), cids.end());
    EXPECT_EQ(cids, c.cids) << c.filters.size() << " filters, first " << c.filters[0].second;
  }
}

TEST_P(StoreContract, DescendingOrderThenSkipThenLimit) {
  for (int s : {3, 0, 6, 1, 5, 2, 4}) {
    StoreRecord c = saved(course(run_ + "-" + std::to_string(s)));
    step(c, kStars, s);
    step(c, kPlays, 6 - s);
  }
  struct Case {
    std::string_view order;
    int limit, skip;  // -1: not set
    std::vector<std::int64_t> stars;
  };
  const Case cases[] = {
      {kStars, -1, -1, {6, 5, 4, 3, 2, 1, 0}},
      {kStars, 3, -1, {6, 5, 4}},
      {kStars, 3, 2, {4, 3, 2}},
      {kStars, 3, 5, {1, 0}},
      {kStars, 3, 7, {}},
      {kPlays, 2, 1, {1, 2}},  // plays are 6 - stars
  };
  for (const Case& c : cases) {
    StoreQuery q{std::string(kCourseClass)};
    q.equalTo(std::string(kUploaderId), run_).orderDescending(std::string(c.order));
    if (c.limit >= 0) q.limit(c.limit);
    if (c.skip >= 0) q.skip(c.skip);
    const QueryResult r = run(q);
    ASSERT_TRUE(r.ok()) << r.error->message;
    EXPECT_EQ(stars(r), c.stars) << c.order << " limit " << c.limit << " skip " << c.skip;
  }
}

TEST_P(StoreContract, NewestFirstByUploadTime) {
  for (int day : {2, 9, 5}) {
    StoreRecord c = course(run_ + "-d" + std::to_string(day));
    c.set(kUploadTime, *StoreDate::fromCivil(2026, 11, day, 12, 0, 0));
    saved(c);
  }
  StoreQuery q{std::string(kCourseClass)};
  q.equalTo(std::string(kUploaderId), run_).orderDescending(std::string(kUploadTime));
  const QueryResult r = run(q);
  ASSERT_TRUE(r.ok()) << r.error->message;
  std::vector<std::string> cids;
  for (const StoreRecord& c : r.records) cids.push_back(c.getString(kCourseId));
  EXPECT_EQ(cids, (std::vector<std::string>{run_ + "-d9", run_ + "-d5", run_ + "-d2"}));
}

TEST_P(StoreContract, SavingAFoundRecordUpdatesItInPlace) {
  StoreRecord first = saved(course(run_ + "-0001"));
  step(first, kStars, 4);
  QueryResult found = run(courseById(run_ + "-0001"));
  ASSERT_EQ(found.records.size(), 1u);
  StoreRecord c = found.records[0];
  c.set(kCourseName, "renamed");
  c.set(kStars, 0);
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_FALSE(r.created);
  EXPECT_EQ(r.objectId, found.records[0].objectId());

  found = run(courseById(run_ + "-0001"));
  ASSERT_EQ(found.records.size(), 1u) << "an update makes no second record";
  EXPECT_EQ(found.records[0].getString(kCourseName), "renamed");
  EXPECT_EQ(found.records[0].getInt(kStars, -1), 0);
  EXPECT_EQ(found.records[0].getString(kPlayerName), "Zop") << "fields not set stay";
  EXPECT_GE(found.records[0].updatedAt()->millis, found.records[0].createdAt()->millis);
}

TEST_P(StoreContract, IncrementsFromTwoStoresAtOnceAllCount) {
  StoreRecord c = saved(course(run_ + "-0001"));
  std::unique_ptr<ObjectStore> other = open();
  constexpr int kEach = 20;
  std::vector<std::int64_t> seen;
  for (ObjectStore* s : {store.get(), other.get()})
    for (int i = 0; i < kEach; ++i) {
      StoreRecord step = StoreRecord::stored(c.className(), c.objectId(), {}, {}, {});
      step.increment(kPlays);
      step.increment(kClears);
      s->save(step, [&seen](const SaveResult& r) {
        EXPECT_TRUE(r.ok()) << r.error->message;
        if (auto it = r.counters.find(std::string(kPlays)); it != r.counters.end())
          seen.push_back(std::get<std::int64_t>(it->second));
      });
    }
  store->waitIdle();
  other->waitIdle();
  store->deliver();
  other->deliver();
  ASSERT_EQ(seen.size(), 2u * kEach) << "every save reports the counter's new value";
  std::sort(seen.begin(), seen.end());
  for (int i = 0; i < 2 * kEach; ++i) EXPECT_EQ(seen[i], i + 1) << "each step saw its own total";

  const QueryResult r = run(courseById(run_ + "-0001"));
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].getInt(kPlays), 2 * kEach);
  EXPECT_EQ(r.records[0].getInt(kClears), 2 * kEach);
  EXPECT_EQ(r.records[0].getInt(kStars, -1), 0) << "fields not stepped stay";
}

TEST_P(StoreContract, AppliedIncrementLeavesTheRecordWithTheStoredValue) {
  StoreRecord c = saved(course(run_ + "-0001"));
  step(c, kPlays, 2);
  c.increment(kPlays);
  const SaveResult r = save(c);
  ASSERT_TRUE(r.ok()) << r.error->message;
  EXPECT_EQ(c.getInt(kPlays), 3) << "the steps of others count";
  EXPECT_FALSE(c.hasChanges());
}

TEST_P(StoreContract, RefusedOperationsComeBackAsErrors) {
  struct Case {
    const char* name;
    std::function<StoreQuery()> query;
    std::function<StoreRecord()> record;
    StoreErrorKind kind;
  };
  const std::string cls(kCourseClass);
  const Case cases[] = {
      {"query of an unknown class", [] { return StoreQuery("NoSuchClass"); }, nullptr, StoreErrorKind::BadRequest},
      {"filter on an unknown field", [&] { return StoreQuery(cls).equalTo("nope", 1); }, nullptr,
       StoreErrorKind::BadRequest},
      {"filter of the wrong type", [&] { return StoreQuery(cls).equalTo(std::string(kStars), "three"); }, nullptr,
       StoreErrorKind::BadRequest},
      {"order by an unknown field", [&] { return StoreQuery(cls).orderDescending("nope"); }, nullptr,
       StoreErrorKind::BadRequest},
      {"negative skip", [&] { return StoreQuery(cls).skip(-1); }, nullptr, StoreErrorKind::Refused},
      {"limit over the maximum", [&] { return StoreQuery(cls).limit(StoreQuery::kMaxLimit + 1); }, nullptr,
       StoreErrorKind::Refused},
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
      error = save(r).error;
    }
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->message;
    EXPECT_FALSE(error->message.empty()) << c.name;
  }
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
  EXPECT_EQ(store->outstanding(), 3);
  EXPECT_EQ(store->deliver(), 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(store->deliver(), 0) << "each result is delivered once";
  EXPECT_EQ(store->outstanding(), 0);
}

TEST_P(StoreContract, CallbacksOfAGoneOwnerAreDropped) {
  saved(course(run_ + "-0001"));
  int kept = 0, dropped = 0;
  auto owner = std::make_unique<CallbackGuard>();
  CallbackGuard staying, reset;
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++dropped; }, owner.get());
  store->save(course(run_ + "-0002"), [&](const SaveResult&) { ++dropped; }, owner.get());
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++dropped; }, &reset);
  store->query(courseById(run_ + "-0001"), [&](const QueryResult&) { ++kept; }, &staying);
  owner.reset();
  reset.reset();
  store->waitIdle();
  EXPECT_EQ(store->deliver(), 1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(run(courseById(run_ + "-0002")).records.size(), 1u) << "a dropped callback does not drop the save";
}

TEST_P(StoreContract, ClosingWithWorkInFlightIsQuickRunsNoCallbackAndLogsEverySaveItDrops) {
  int calls = 0, dropped = 0;
  const int id = addLogObserver([&dropped](std::string_view l) { dropped += l.find("is dropped") != l.npos; });
  for (int i = 0; i < 5; ++i) {
    store->save(course(run_ + "-000" + std::to_string(i)), [&](const SaveResult&) { ++calls; });
    store->query(courseById(run_), [&](const QueryResult&) { ++calls; });
  }
  const auto start = std::chrono::steady_clock::now();
  store.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  removeLogObserver(id);
  EXPECT_EQ(calls, 0);
  store = open();
  StoreQuery q{std::string(kCourseClass)};
  q.equalTo(std::string(kUploaderId), run_);
  const int kept = static_cast<int>(run(q).records.size());
  // A server's save cut short may still have been applied: kept and logged both.
  EXPECT_GE(kept + dropped, 5) << "a save is kept or its loss is logged";
  if (GetParam() == Kind::Sqlite) {
    EXPECT_EQ(kept, 5) << "the embedded store keeps every save";
  }
}

std::string kindName(const ::testing::TestParamInfo<Kind>&) { return "store"; }

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract, ::testing::Values(Kind::Sqlite), kindName);
INSTANTIATE_TEST_SUITE_P(ParseServer, StoreContract, ::testing::Values(Kind::ParseServer), kindName);

}  // namespace
}  // namespace zop::online
