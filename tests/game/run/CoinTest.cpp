/*
 * Checks the coin counter and the lives display that is worked out from it. The count lives in two
 * places: the static `CoinScript::coin` and the stored preference, which a counter reads when its
 * scene starts. Tests therefore store a count, enter the stage, and then send `CoinUp` to change
 * both. Lives are not stored here: they are the coins divided by 30, rounded down.
 */
#include <gtest/gtest.h>

#include "tests/game/run/RunFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

class CoinTest : public RunFixture {};

TEST_F(CoinTest, CounterShowsTheStoredCoinsAndStoresEveryChange) {
  stage("L13");
  boot(12);
  go("L13");
  EXPECT_EQ(CoinScript::coin, 12);
  EXPECT_EQ(text("CoinCounter"), "12");
  struct Step {
    int n, coins;
  };
  // The changes add up from 12: 13, 14, 4, 4. The last one changes nothing yet still plays the
  // sound.
  const Step steps[] = {{1, 13}, {1, 14}, {-10, 4}, {0, 4}};
  int sounds = 0;
  for (const Step& s : steps) {
    world().sendMessage(*world().find("CoinCounter"), "CoinUp", Arg{s.n});
    EXPECT_EQ(CoinScript::coin, s.coins) << s.n;
    EXPECT_EQ(text("CoinCounter"), std::to_string(s.coins));
    EXPECT_EQ(coin(prefs()), s.coins) << "stored at once";
    EXPECT_EQ(oneShots("coin"), ++sounds) << "losses sound like gains";
  }
  go("L13");
  EXPECT_EQ(text("CoinCounter"), "4") << "a retry finds the count where it was";
}

TEST_F(CoinTest, CountStartsFromTheNewGameBeforeAnyCounterRuns) {
  stage("L13");
  boot(7);
  // No counter has run yet, so the first `coins()` call copies this 30 and keeps it. The later 99
  // is ignored until a counter loads the stored 7.
  CallStage1Script::coin = 30;
  EXPECT_EQ(CoinScript::coins(), 30);
  CallStage1Script::coin = 99;
  EXPECT_EQ(CoinScript::coins(), 30) << "taken once, when the class is first used";
  go("L13");
  EXPECT_EQ(CoinScript::coin, 7) << "a counter reads the stored count";
}

class CoinLivesTest : public RunFixture {
 protected:
  CoinLivesTest() {
    scene("L13", R"([
      {"name":"CoinCounter","components":[{"type":"Text"},{"type":"CoinScript"}]},
      {"name":"Lives","components":[{"type":"Text"},{"type":"AudioSource"},
        {"type":"Player残り人数","fields":{"oneUP":"oneup"}}]}])");
  }
  void gain(int n) { world().sendMessage(*world().find("CoinCounter"), "CoinUp", Arg{n}); }
};

TEST_F(CoinLivesTest, ShowsTheRetriesTheCoinsBuy) {
  // The cases sit on both sides of each multiple of 30: 29 buys nothing, 30 buys one, 89 still
  // two, 90 three.
  const std::pair<int, const char*> cases[] = {{0, "0"}, {29, "0"}, {30, "1"}, {60, "2"}, {89, "2"}, {90, "3"}};
  boot(0);
  for (auto [coins, shown] : cases) {
    setCoin(prefs(), coins);
    go("L13");
    frames(2);
    EXPECT_EQ(text("Lives"), shown) << coins << " coins";
  }
}

TEST_F(CoinLivesTest, JinglePlaysForANewLifeOnceTheCountsHaveSettled) {
  struct Case {
    int coins;
    double wait;  // before the gain
    int gain, jingles;
  };
  // A jingle needs the number of lives to rise after the first 29 steps. A wait of 1.0 s is past
  // them and 0.1 s is not. Going from 60 to 30 lowers the lives from 2 to 1 and stays silent.
  const Case cases[] = {
      {60, 1.0, 0, 0},    // arriving with 60 coins is not a new life
      {59, 1.0, 1, 1},    // 59 to 60
      {89, 1.0, 1, 1},    // 89 to 90
      {59, 0.1, 1, 0},    // within the first 29 steps
      {58, 1.0, 1, 0},    // 58 to 59: no new life
      {60, 1.0, -30, 0},  // a retry paid
  };
  boot(0);
  // The sound record keeps growing across scene loads, so it is compared with a running total.
  int heard = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coins << " coins, gain " << c.gain << " after " << c.wait << " s");
    setCoin(prefs(), c.coins);
    go("L13");
    seconds(c.wait);
    if (c.gain) gain(c.gain);
    seconds(1);
    heard += c.jingles;
    EXPECT_EQ(oneShots("oneup"), heard);
  }
}

}  // namespace
}  // namespace zop::test
