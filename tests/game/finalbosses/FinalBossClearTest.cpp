// The last two boss stages end through the bosses' own flags: the dragon's arrival in "L444" and
// the level-5 break in "L51" clear the stage for the hero, who moves on 7 s later.
#include <gtest/gtest.h>

#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

class FinalBossClearTest : public PlayerStage {
 protected:
  static json fortress() {
    return {{"name", "Fortress"}, {"position", {40, 12}},
            {"components", {{{"type", "L5Boss本体"}}}}};
  }
};

TEST_F(FinalBossClearTest, EachBossClearsOnlyItsOwnStage) {
  enum class Ending { Dragon, Fortress };
  struct Case {
    const char* scene;
    Ending ending;
    bool clear;
  };
  const Case cases[] = {{"L444", Ending::Dragon, true},
                        {"L51", Ending::Fortress, true},
                        {"L51", Ending::Dragon, false},
                        {"L444", Ending::Fortress, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << (c.ending == Ending::Dragon ? " dragon" : " fortress"));
    rooms({"Level5"});
    ready({{"ClearNextLevel", 5}}, {fortress()}, c.scene);
    if (c.ending == Ending::Dragon) {
      world().spawn("FBossDragon", {30, 12, 0});
    } else {
      L5Boss本体& boss = component<L5Boss本体>("Fortress");
      boss.time = 1;
      Contact shot;
      shot.otherTag = "Bullet";
      boss.triggerBegin(shot);
    }
    seconds(0.2);
    EXPECT_EQ(hero().gameClear, c.clear);
    EXPECT_FALSE(OrangeDragonCall::BOSSbreak) << "the dragon's flag is long down";
    seconds(6.7);
    EXPECT_EQ(active(), c.scene);
    seconds(0.2);
    EXPECT_EQ(active(), c.clear ? "Level5" : c.scene) << "7 s after the clear";
    host.reset();
  }
}

}  // namespace
}  // namespace zop::test
