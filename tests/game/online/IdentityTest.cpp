// The player ID made once from the clock, its replacement after a clash, and the course ID of
// a slot.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "game/online/IDmaker.h"
#include "game/online/PlayerClaim.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Pins the exact ID for four clocks, among them a New Year midnight, the last second of a year and
// a date in the first days of 1970. A change to idFor that alters any of these strings fails here.
TEST(PlayerId, IsMadeFromTheLocalTime) {
  struct Case { LocalTime t; const char* id; };
  for (const Case& c : {Case{{2024, 8, 15, 9, 7, 5}, "2648-4437-4405"}, Case{{2030, 1, 1, 0, 0, 0}, "1960-1610-0200"},
                        Case{{2025, 12, 31, 23, 59, 59}, "7850-6079-9259"}, Case{{1970, 1, 3, 0, 0, 9}, "1840-1610-0809"}}) {
    EXPECT_EQ(IDmaker::idFor(c.t), c.id) << c.id;
  }
  struct Slot { const char* player; int slot; const char* id; };
  // The slot is filled with zeros to four digits but not cut: 3 gives 0003, while 10001 keeps all
  // five. The player part goes in front as it is, even when it is only "0".
  for (const Slot& s : {Slot{"2648-4437-4405", 3, "2648-4437-4405-0003"}, Slot{"2648-4437-4405", 12, "2648-4437-4405-0012"},
                        Slot{"2648-4437-4405", 10001, "2648-4437-4405-10001"}, Slot{"0", 3, "0-0003"}}) {
    EXPECT_EQ(IDmaker::courseId(s.player, s.slot), s.id) << s.id;
  }
}

TEST(PlayerId, AReplacementKeepsTheFormWithRandomDigitsAfterTheClocksGroup) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string id = online::freshPlayerId({2024, 8, 15, 9, 7, 5});
    EXPECT_TRUE(std::regex_match(id, std::regex("2648-[0-9]{4}-[0-9]{4}"))) << id;
    seen.insert(id);
  }
  // The clock is the same in all twenty calls, so only the digits after 2648 can differ. The bound
  // allows a few chance repeats and still fails if the ending hardly varies.
  EXPECT_GT(seen.size(), 15u) << "not guessable from the clock";
  // Clocks outside the years the form was made for still give four digits.
  for (const LocalTime& t : {LocalTime{1969, 1, 1, 0, 0, 0}, LocalTime{9999, 12, 31, 23, 59, 59}})
    EXPECT_TRUE(std::regex_match(online::freshPlayerId(t), std::regex("[0-9]{4}-[0-9]{4}-[0-9]{4}"))) << t.year;
}

class IDmakerTest : public GameFixture {
 protected:
  IDmakerTest() {
    scene("Make", R"([{"name": "Id", "components": [{"type": "IDmaker"}]}])");
    rooms({"Room"});
  }
};

TEST_F(IDmakerTest, MakesAnIdOnceAndKeepsAnyStoredOne) {
  start("Room");
  world().scenes().load("Make");
  frames(2);
  // The fixture's clock starts at 2026-12-23 12:00:00.
  const std::string made = prefs().getString("ID", "");
  EXPECT_EQ(made, IDmaker::idFor({2026, 12, 23, 12, 0, 0}));
  // The first value does not have the form of an ID, so this also shows that a stored string is
  // kept without a check of its form. Only a missing ID leads to a new one.
  for (const char* stored : {"not-an-id", "1234-5678-9012"}) {
    prefs().setString("ID", stored);
    world().scenes().load("Make");
    frames(2);
    EXPECT_EQ(prefs().getString("ID", ""), stored);
  }
}

}  // namespace
}  // namespace zop::test
