// The embedded store's queries as the online screens send them, on 100,000 courses and
// 100,000 ranking records: a list page in each order, a search by course ID, a ranking list
// and a player's own line. Budget: under 5 ms each. The courses carry the short course form
// (260 characters) to keep the file small; the queries read the same rows either way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/ObjectStore.h"
#include "engine/platform/SqliteBackend.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"

namespace {

namespace fs = std::filesystem;
using namespace zop;
using namespace zop::online;

constexpr int kRecords = 100'000;

// Course and ranking records share these IDs, so the uploader of a course is also a player with a
// ranking record.
std::string playerId(int i) { return "p" + std::to_string(i); }
// Each player has four courses, numbered from 0000. Adding 10000 and dropping the first digit pads
// the number to four places: i = 7 gives 7 / 4 = 1 and 10003, so "p1-0003".
std::string courseId(int i) { return playerId(i / 4) + "-" + std::to_string(10000 + i % 4).substr(1); }

// One store, filled once per run, in a folder of its own.
class Seeded {
 public:
  // The store is built by the first benchmark that asks for it, before that benchmark's timed
  // loop, and shared by the later ones. It is destroyed when the program exits.
  static Seeded& get() {
    static Seeded s;
    return s;
  }
  SqliteBackend& db() { return *db_; }
  const fs::path& file() const { return file_; }
  ~Seeded() {
    // The backend goes before the folder, so its file is no longer in use when it is deleted. The
    // error code overload keeps a failed delete from throwing out of a destructor.
    db_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

 private:
  Seeded() {
    folder_ = fs::temp_directory_path() / ("zop-store-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    file_ = folder_ / "online.sqlite3";
    db_ = std::make_unique<SqliteBackend>(onlineSchema(), file_);
    // A fixed seed, so each run fills the store with the same values and timings can be compared
    // between runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 5000);
    std::uniform_real_distribution<float> metres(0, 20000);
    std::vector<StoreRecord> batch;
    batch.reserve(kRecords);
    const std::string data(260, '0');
    for (int i = 0; i < kRecords; ++i) {
      StoreRecord c{std::string(kCourseClass)};
      c.set(kCourseId, courseId(i));
      c.set(kUploaderId, playerId(i / 4));
      c.set(kCourseName, "course " + std::to_string(i));
      c.set(kPlayerName, "Zop");
      c.set(kStars, count(random));
      c.set(kPlays, count(random));
      c.set(kClears, 0);
      c.set(kCourseData, data);
      // The draw is widened to 64 bits before the multiplication, since a 32-bit draw of up to
      // 4,294,967,295 times 1000 would not fit in 32 bits.
      c.set(kUploadTime, StoreDate{1'700'000'000'000LL + static_cast<std::int64_t>(random()) * 1000});
      batch.push_back(std::move(c));
    }
    // A result that tests true is taken as a failure. The run ends there, as timings on a
    // half-filled store would mean nothing.
    if (db_->insertMany(batch)) std::abort();
    batch.clear();
    for (int i = 0; i < kRecords; ++i) {
      StoreRecord h{std::string(kRankingClass)};
      h.set(kPlayerId, playerId(i));
      h.set(kPlayerName, "Zop");
      // Every letter gets its own draw, so the players rank differently in each list.
      for (char letter : kScoreLetters) h.set(scoreField(letter), metres(random));
      batch.push_back(std::move(h));
    }
    if (db_->insertMany(batch)) std::abort();
  }

  fs::path folder_, file_;
  std::unique_ptr<SqliteBackend> db_;
};

// Called inside the timed loops, so a query that fails or returns too few rows is reported as an
// error and not as a fast time.
void expectRows(benchmark::State& state, const QueryResult& r, size_t rows) {
  if (!r.ok() || r.records.size() != rows) state.SkipWithError("unexpected result");
}

void BM_StoreCourseList(benchmark::State& state) {
  SqliteBackend& db = Seeded::get().db();
  const auto order = static_cast<CourseOrder>(state.range(0));
  const int page = static_cast<int>(state.range(1));
  for (auto _ : state) {
    QueryResult r = db.query(courseList(order, page));
    expectRows(state, r, 6);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::string(courseOrderField(order)) + " page " + std::to_string(page));
}
// Three orders times two pages make six runs. Page 100 shows what a page deep in the list costs
// next to the first one, and both must come back full, with 6 rows.
BENCHMARK(BM_StoreCourseList)
    ->ArgsProduct({{0, 1, 2}, {0, 100}})
    ->Unit(benchmark::kMicrosecond);

void BM_StoreCourseSearch(benchmark::State& state) {
  SqliteBackend& db = Seeded::get().db();
  std::mt19937 random(3);
  // Both ends are included, hence the - 1: every ID drawn exists, so exactly one row is expected.
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  for (auto _ : state) {
    QueryResult r = db.query(courseById(courseId(pick(random))));
    expectRows(state, r, 1);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StoreCourseSearch)->Unit(benchmark::kMicrosecond);

void BM_StoreRankingList(benchmark::State& state) {
  SqliteBackend& db = Seeded::get().db();
  const char letter = kScoreLetters[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    QueryResult r = db.query(rankingList(letter));
    expectRows(state, r, 9);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(scoreField(letter));
}
// The range includes both ends, so indexes 0 to 4 run and kScoreLetters must hold at least five
// letters.
BENCHMARK(BM_StoreRankingList)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_StoreOwnRankingLine(benchmark::State& state) {
  SqliteBackend& db = Seeded::get().db();
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  for (auto _ : state) {
    QueryResult r = db.query(ownRankingLine('A', playerId(pick(random))));
    expectRows(state, r, 1);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StoreOwnRankingLine)->Unit(benchmark::kMicrosecond);

// The whole trip a screen sees: sent, run on the worker, delivered on the main thread.
void BM_StoreCourseListRoundTrip(benchmark::State& state) {
  Seeded& seeded = Seeded::get();
  // A second backend on the file that Seeded has already filled. get() must come first, or there
  // would be no rows to read.
  ObjectStore store(std::make_unique<SqliteBackend>(onlineSchema(), seeded.file()));
  for (auto _ : state) {
    size_t rows = 0;
    store.query(courseList(CourseOrder::Stars, 0), [&rows](const QueryResult& r) { rows = r.records.size(); });
    store.waitIdle();
    // The callback writes to a local of this iteration, so the result has to be delivered before
    // the iteration ends. If it is not, rows stays 0 and the check below reports it.
    store.deliver();
    if (rows != 6) state.SkipWithError("unexpected result");
  }
}
BENCHMARK(BM_StoreCourseListRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
