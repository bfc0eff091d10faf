// Pickups pay the hero once: health, points, and a coin or the score pop-up.
#include <gtest/gtest.h>

#include "game/run/CoinScript.h"
#include "game/run/ScoreScript.h"
#include "tests/game/stage/StageFixture.h"

namespace zop::test {
namespace {

// Puts an item on the flat stage, brings the hero or another tagged body onto it, and compares
// what was paid: the width of the health bar, the score, the coins and the number of pop-ups.
// Where the hero is the taker, the stage first runs a few frames with him at the origin, then he
// is moved over the item and a physics step is run so that the overlap is noticed.
class ItemTest : public StageFixture {
 protected:
  // The template file has to be on disk before a stage starts, because item() names it in
  // ScoreUpUI and the tests count entities called "Pop".
  ItemTest() { templ("Pop"); }
  static json item(Vec2 at, const json& fields) {
    json f = {{"lifeScript", {{"entity", "hp"}}}, {"Score", {{"entity", "score"}}}, {"Coin", {{"entity", "coin"}}},
              {"ScoreUpUI", "Pop"}};
    // The patch overwrites the fields it names and keeps the rest, so a test can change one value
    // without repeating the references to the counters.
    f.merge_patch(fields);
    return trigger("Item", at, {1, 1}, "Item", {{{"type", "ItemScript"}, {"fields", f}}});
  }
  /// Something that walks into the item: a small body with a tag.
  static json visitor(const std::string& tag, Vec2 at) {
    return {{"name", "Visitor"}, {"tag", tag}, {"layer", "Player"}, {"position", {at.x, at.y}},
            {"components", {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}}}},
                            {{"type", "BoxCollider"}, {"fields", {{"size", {0.5, 0.5}}}}}}}};
  }
};

TEST_F(ItemTest, CoinCountsAndOtherItemsShowThePopup) {
  struct Case {
    bool coin;
    int heal, points;
    int coins, popups;
  };
  const Case cases[] = {{true, 10, 10, 1, 0}, {false, 10, 10, 0, 1}, {false, 120, 500, 0, 1}, {true, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.coin ? "coin" : "heart") + " heal " + std::to_string(c.heal));
    host.reset();
    stage({item({4, 0.5f}, {{"coin", c.coin}, {"healPoint", c.heal}, {"scorePoint", c.points}})});
    frames(2);
    // The bar starts 500 wide, so 300 leaves room to grow: even the 120 heal ends at 420.
    setBar(300);
    // Both counters are static, so the checks compare against the values just before the pickup.
    int coins = CoinScript::coin, score = ScoreScript::score;
    place({4, 0});
    // A single frame may pass without a physics step, so this waits for one; the frame after it
    // lets the pickup finish.
    step();
    frames(1);
    EXPECT_TRUE(gone("Item"));
    EXPECT_EQ(CoinScript::coin - coins, c.coins);
    EXPECT_EQ(count("Pop"), c.popups);
    EXPECT_EQ(ScoreScript::score - score, c.points);
    EXPECT_FLOAT_EQ(bar(), 300 + c.heal);
  }
}

TEST_F(ItemTest, TakenByTheHeroInEitherStateOnly) {
  const std::pair<const char*, bool> cases[] = {{"Player", true}, {"PlayerDamage", true}, {"Enemy", false}};
  for (auto [tag, taken] : cases) {
    SCOPED_TRACE(tag);
    host.reset();
    // Without this the coin from the "Player" case could carry over and the "PlayerDamage" case
    // would not read 1.
    std::filesystem::remove_all(temp.path() / "data");  // the coins are stored
    // Item and visitor share a spot well away from the hero at the origin, so only the visitor can
    // take it. It has no gravity and stays there.
    stage({item({8, 3}, json::object()), visitor(tag, {8, 3})});
    frames(3);
    EXPECT_EQ(gone("Item"), taken);
    EXPECT_EQ(CoinScript::coin, taken ? 1 : 0);
  }
}

TEST_F(ItemTest, TwoCollidersOfTheHeroInOneStepPayOnce) {
  // Both of the hero's colliders overlap the item in the step it arrives.
  stage({item({4, 0.5f}, {{"coin", false}, {"scorePoint", 10}})}, json::object(), 1);
  frames(2);
  setBar(300);
  place({4, 0});
  step();
  frames(2);
  EXPECT_TRUE(gone("Item"));
  EXPECT_EQ(CoinScript::coin, 0);
  EXPECT_EQ(ScoreScript::score, 10);
  EXPECT_EQ(count("Pop"), 1);
  // healPoint is not given here, so the 10 gained is the component's own start value, paid once
  // and not once per collider.
  EXPECT_FLOAT_EQ(bar(), 310);
}

TEST_F(ItemTest, MissingCountersStillLetTheItemBeTaken) {
  // Built without item(), which would fill in the references to the health bar, score and coin
  // counters.
  stage({trigger("Item", {4, 0.5f}, {1, 1}, "Item", {{{"type", "ItemScript"}, {"fields", {{"coin", false}}}}})});
  frames(2);
  place({4, 0});
  step();
  frames(1);
  EXPECT_TRUE(gone("Item"));
  EXPECT_EQ(ScoreScript::score, 0);
}

}  // namespace
}  // namespace zop::test
