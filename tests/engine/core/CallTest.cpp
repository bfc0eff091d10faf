/*
 * Calls component methods by name and checks who is reached, which argument kinds are accepted and
 * how they are converted. sendMessage goes to all components of an entity and returns how many
 * handled it, while call aims at one component and returns whether it went through. The remaining
 * cases cover static fields reached by name, the injected clock, seeded random numbers and the
 * reading and writing of date text.
 */
#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using CallTest = WorldFixture;

TEST_F(CallTest, MessageReachesEveryComponentWithAHandler) {
  Entity& score = world->create("Score");
  auto& a = score.add<Probe>();
  auto& b = score.add<Probe>();
  score.add<Holder>();  // has no "Add": not called, not an error
  EXPECT_EQ(world->sendMessage(score, "Add", Arg{5}), 2);
  EXPECT_EQ(a.lastInt, 5);
  EXPECT_EQ(b.lastInt, 5);
}

TEST_F(CallTest, MessageNobodyHandlesIsDropped) {
  Entity& e = world->create("e");
  e.add<Holder>();
  EXPECT_EQ(world->sendMessage(e, "ScoreUp", Arg{100}), 0);
  EXPECT_FALSE(logged("ScoreUp")) << "dropping a message is normal, not worth a log line";
}

TEST_F(CallTest, MessageToAnInactiveEntityIsDropped) {
  Entity& e = world->create("e");
  auto& p = e.add<Probe>();
  e.setActive(false);
  // The component does have a "Ping" handler; the inactive entity alone makes the count 0.
  EXPECT_EQ(world->sendMessage(e, "Ping"), 0);
  EXPECT_EQ(p.messages, 0);
}

struct ArgCase {
  const char* method;
  Arg arg;
  bool ok;
};

class CallArgTest : public WorldFixture, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(CallArgTest, CallsByNameWithEachArgumentKind) {
  auto& h = world->create("h").add<Holder>();
  const ArgCase& c = GetParam();
  EXPECT_EQ(world->call(h, c.method, c.arg), c.ok);
  // A refused call must not run the method at all, not even with a default value.
  EXPECT_EQ(h.calls, c.ok ? 1 : 0);
}

// Whole numbers and floats stand in for each other, but nothing else is converted: the string "3"
// is no int and the int 1 is no bool. A method that takes a value refuses a call without one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CallArgTest,
    ::testing::Values(ArgCase{"Nothing", Arg{}, true}, ArgCase{"Nothing", Arg{3}, true},  // an unused arg is fine
                      ArgCase{"TakeInt", Arg{3}, true}, ArgCase{"TakeInt", Arg{2.0f}, true},
                      ArgCase{"TakeInt", Arg{}, false}, ArgCase{"TakeInt", Arg{std::string("3")}, false},
                      ArgCase{"TakeFloat", Arg{2}, true}, ArgCase{"TakeFloat", Arg{2.5f}, true},
                      ArgCase{"TakeBool", Arg{true}, true}, ArgCase{"TakeBool", Arg{1}, false},
                      ArgCase{"TakeString", Arg{std::string("L11")}, true}, ArgCase{"Missing", Arg{}, false}),
    [](const auto& info) {
      // gtest needs a different name for each case; the index makes sure of that even if method
      // and kind repeat.
      return std::string(info.param.method) + "With" + argKindName(kindOf(info.param.arg)) + std::to_string(info.index);
    });

TEST_F(CallTest, ArgumentsArriveConverted) {
  auto& h = world->create("h").add<Holder>();
  // The fraction is cut off, not rounded, so 2.9 arrives as 2.
  world->call(h, "TakeInt", Arg{2.9f});
  EXPECT_EQ(h.gotInt, 2);
  world->call(h, "TakeFloat", Arg{4});
  EXPECT_FLOAT_EQ(h.gotFloat, 4.0f);
  world->call(h, "TakeString", Arg{std::string("ゾップ")});
  EXPECT_EQ(h.gotString, "ゾップ");
  // Casting a float outside int's range is undefined in C++, so the range has to be checked before
  // the cast.
  EXPECT_FALSE(world->call(h, "TakeInt", Arg{1e20f})) << "a float too big for an int is refused";
}

TEST_F(CallTest, StaticsResetToTheirStartValues) {
  auto& statics = Statics::instance();
  EXPECT_EQ(statics.get("zop::test::Holder.counter"), 7);
  // Written directly, not through Statics, to show that get reads the variable itself and not a
  // stored copy.
  Holder::counter = 99;
  EXPECT_EQ(statics.get("zop::test::Holder.counter"), 99);
  EXPECT_TRUE(statics.set("zop::test::Holder.counter", 3));
  EXPECT_FALSE(statics.set("zop::test::Holder.counter", "three"));
  EXPECT_FALSE(statics.set("No.such", 1));
  // The counter holds 3 here, from the one set that was accepted.
  statics.resetAll();
  EXPECT_EQ(Holder::counter, 7);
}

TEST_F(CallTest, InjectedClockAndRandomAreExact) {
  EXPECT_EQ(clock->now(), (LocalTime{2026, 12, 23, 23, 59, 58}));
  // 120 frames are two seconds, which carry 23:59:58 over midnight into the next day.
  frames(120);
  EXPECT_EQ(clock->now(), (LocalTime{2026, 12, 24, 0, 0, 0})) << "the clock advances with game frames";
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
  // Both ends belong to the range, so equal ends are valid and leave one possible value.
  EXPECT_EQ(a.range(5, 5), 5);
}

TEST(ClockText, ParsesOnlyRealDatesAndTimes) {
  EXPECT_EQ(parseLocalTime("2024-02-29T23:59:59"), (LocalTime{2024, 2, 29, 23, 59, 59}));
  // In order: no leap year, month 13, hour 24, a space for the T, a one-digit month, empty text,
  // and letters where digits belong.
  for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01 00:00:00",
                          "2024-1-01T00:00:00", "", "abcd-ef-ghTij:kl:mn"})
    EXPECT_FALSE(parseLocalTime(bad).has_value()) << bad;
  // One second has to carry through every field up to the year.
  EXPECT_EQ(addSeconds({2024, 12, 31, 23, 59, 59}, 1), (LocalTime{2025, 1, 1, 0, 0, 0}));
  EXPECT_EQ(formatLocalTime({2025, 1, 2, 3, 4, 5}), "2025-01-02T03:04:05");
}

}  // namespace
}  // namespace zop::test
