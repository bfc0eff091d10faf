// Records and dates as the stores exchange them.
#include "engine/platform/StoreRecord.h"

#include <gtest/gtest.h>

#include "engine/platform/StoreResult.h"

namespace zop {
namespace {

// Checks the values a record carries to and from a store, with no store running. Dates go through
// parseIso and iso, and each StoreRecord is driven by hand through set, increment and applySaved.
// A stored record keeps its pending steps apart from the last known total until a successful
// SaveResult is applied, while a fresh one folds them into the value itself.
TEST(StoreDateTest, IsoTextBothWays) {
  // Fractions are cut to whole milliseconds and written with three digits, so .1234567 is read as
  // 123 and comes back as .123Z. Times before 1970 are negative counts.
  const struct {
    const char* text;
    std::optional<StoreDate> date;
    const char* written;  // nullptr: as read
  } cases[] = {
      {"2026-12-23T09:07:05.250Z", StoreDate::fromCivil(2026, 12, 23, 9, 7, 5, 250), nullptr},
      {"2024-02-29T23:59:59Z", StoreDate::fromCivil(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59.000Z"},
      {"1969-12-31T23:59:59.999Z", StoreDate{-1}, nullptr},
      {"1970-01-01T00:00:00.1234567Z", StoreDate{123}, "1970-01-01T00:00:00.123Z"},
      {"2023-02-29T00:00:00Z", std::nullopt, nullptr},
      {"2026-12-23T24:00:00Z", std::nullopt, nullptr},
      {"2026-12-23T09:07:05+09:00", std::nullopt, nullptr},
      {"2026-12-23T09:07:05.Z", std::nullopt, nullptr},
      {"2026-12-23 09:07:05Z", std::nullopt, nullptr},
      {"2026-12-23T09:07:05", std::nullopt, nullptr},
      {"", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    const auto d = StoreDate::parseIso(c.text);
    EXPECT_EQ(d, c.date) << c.text;
    if (d) {
      EXPECT_EQ(d->iso(), c.written ? c.written : c.text);
    }
  }
}

TEST(StoreRecordTest, IncrementsAreSentAsStepsOnlyForStoredRecords) {
  StoreRecord fresh("Thing");
  fresh.increment("n", 2);
  fresh.increment("n");
  EXPECT_TRUE(fresh.increments().empty()) << "a new record has nothing to add to";
  EXPECT_EQ(fresh.getInt("n"), 3);

  StoreRecord found = StoreRecord::stored("Thing", "abcdefghij", {}, {}, {{"n", std::int64_t{10}}});
  EXPECT_FALSE(found.hasChanges());
  found.increment("n");
  found.increment("n", 4);
  // The default step of 1 and the step of 4 add up to one pending amount.
  EXPECT_EQ(found.increments().at("n"), 5);
  EXPECT_EQ(found.getInt("n"), 10) << "the stored total comes from the save";
  found.set("n", 0);
  EXPECT_TRUE(found.increments().empty()) << "a set replaces the steps";
  found.increment("n", 2);
  EXPECT_EQ(found.getInt("n"), 2) << "and steps after it change the value to send";

  SaveResult failed;
  failed.error = StoreError{StoreErrorKind::Network, "down"};
  found.applySaved(failed);
  EXPECT_TRUE(found.hasChanges()) << "a failed save leaves everything to send again";

  StoreRecord counted = StoreRecord::stored("Thing", "abcdefghij", {}, {}, {{"n", std::int64_t{10}}});
  counted.increment("n");
  SaveResult ok;
  ok.objectId = "abcdefghij";
  ok.updatedAt = StoreDate{5};
  // The server's total is 12 where 10 plus our own step would give 11, so the record has to take
  // the returned counter and not add its step locally.
  ok.counters.emplace("n", std::int64_t{12});
  counted.applySaved(ok);
  EXPECT_FALSE(counted.hasChanges());
  EXPECT_EQ(counted.getInt("n"), 12) << "another player's step counts too";
  EXPECT_EQ(counted.updatedAt(), StoreDate{5});
}

TEST(StoreRecordTest, LiteralsKeepTheirType) {
  StoreRecord r("Thing");
  // A string literal converts to bool by a built-in conversion but to std::string only through a
  // constructor, so the alternative held is checked as well as that set compiles.
  r.set("text", "abc");
  r.set("int", 0);
  r.set("float", 1.5f);
  r.set("bool", true);
  EXPECT_TRUE(std::holds_alternative<std::string>(*r.get("text")));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(*r.get("int")));
  EXPECT_TRUE(std::holds_alternative<double>(*r.get("float")));
  EXPECT_TRUE(std::holds_alternative<bool>(*r.get("bool")));
  EXPECT_EQ(r.getInt("text", -1), -1) << "a read of another type gives the default";
  // The default of -1 differs from the stored 0, so a read that fell back would show.
  EXPECT_EQ(r.getNumber("int", -1), 0) << "an integer reads as a number";
}

}  // namespace
}  // namespace zop
