// Boss-gated blocks go on the first frame that sees their boss's break flag, each flag only in
// its own boss stage (the walker's anywhere).
#include <gtest/gtest.h>

#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Runs one block in a named scene, raises a single boss flag through a pointer and checks one
// frame later whether the block is gone. The table pairs flags with stages where they count and
// stages where they do not.
class BossBreakBlockTest : public GameFixture {};

TEST_F(BossBreakBlockTest, GoesOnTheFirstFrameItsBossFlagIsUpInItsStage) {
  struct Case {
    const char* flag;
    bool* up;
    const char* scene;
    bool goes;
  };
  // The dragon's flag removes the block in L444 but not in L27. The last two rows are flags that
  // must leave the block standing.
  const Case cases[] = {
      {"walker", &Enemy1Script::BOSSbreak, "L13", true},
      {"walker", &Enemy1Script::BOSSbreak, "L444", true},
      {"dragon", &OrangeDragonCall::BOSSbreak, "L444", true},
      {"dragon", &OrangeDragonCall::BOSSbreak, "L27", false},
      {"arm boss", &ArraiHontaiScript::BOSSbreak, "L27", true},
      {"arm boss", &ArraiHontaiScript::BOSSbreak, "L39", false},
      {"gunner", &EnemyBoss3Script::BOSSbreak, "L39", true},
      {"gunner", &EnemyBoss3Script::BOSSbreak, "L444", false},
      {"level-5 boss", &L5Boss本体::BOSSbreak, "L51", false},
      {"semi-boss walker", &Enemy1Script::SEMIBOSSbreak, "L13", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " in " + c.scene);
    host.reset();
    // The flags are static members and outlive the host, so one raised by the previous case must
    // be cleared before the new block runs.
    Statics::instance().resetAll();
    scene(c.scene, R"([{"template":"BossBreakBlock","name":"Gate"}])");
    start(c.scene);
    frames(3);
    ASSERT_NE(world().findAny("Gate"), nullptr);
    // Taken while the block exists, since a plain pointer could not be tested once the entity is
    // gone. The reference turns false instead.
    EntityRef gate = world().findAny("Gate")->ref();
    *c.up = true;
    frames(1);
    EXPECT_EQ(!gate, c.goes);
  }
}

}  // namespace
}  // namespace zop::test
