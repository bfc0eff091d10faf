// The game's queries as the embedded store runs them: each one reads an index.
#include "game/online/OnlineQueries.h"

#include <gtest/gtest.h>

#include "engine/platform/SqliteBackend.h"
#include "game/online/OnlineSchema.h"
#include "tests/support/TempFolder.h"

namespace zop::online {
namespace {

// Only asks how each query would be run, so the database needs its tables and indexes but no
// records. A new query of the game belongs in this table.
TEST(OnlineQueriesTest, EveryQueryOfTheGameReadsAnIndex) {
  test::TempFolder temp;
  SqliteBackend db(onlineSchema(), temp.path() / "online.sqlite3");
  const struct {
    const char* name;
    StoreQuery query;
  } cases[] = {
      {"newest", courseList(CourseOrder::Newest, 0)},
      {"most starred", courseList(CourseOrder::Stars, 3)},
      {"most played", courseList(CourseOrder::Plays, 1)},
      {"course search", courseById("2648-4437-4405-0003")},
      {"ranking record", rankingRecord("2648-4437-4405")},
      {"ranking list", rankingList('C')},
      {"own ranking line", ownRankingLine('E', "2648-4437-4405")},
  };
  for (const auto& c : cases) {
    const std::string plan = db.queryPlan(c.query);
    // An empty plan would pass the sorting check below, so it is ruled out first.
    ASSERT_FALSE(plan.empty()) << c.name;
    // The words must match exactly: SQLite reports a covering index as USING COVERING INDEX, which
    // this search does not find.
    EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << c.name << ":\n" << plan;
    // SQLite names a temporary B-tree when it has to sort rows itself, which happens when no index
    // gives the wanted order.
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c.name << " sorts outside an index:\n" << plan;
  }
}

}  // namespace
}  // namespace zop::online
