// Difficulty-only blocks by the stored "LEVEL": all stay on EASY, those marked stay on NORMAL
// and HARD, none on CHAOS.
#include <gtest/gtest.h>

#include "game/frame/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Stores a difficulty while a small Boot scene runs, then loads the stage and looks at which of
// four blocks are left. The four cover each combination of the normal and hard marks. Every case
// starts a new host over an empty data directory, so no stored level carries over.
class BlockDifficultyTest : public GameFixture {};

TEST_F(BlockDifficultyTest, StoredDifficultyDecidesWhichBlocksStay) {
  scene("Boot");
  scene("Stage", R"([
    {"template":"EasyBlock","name":"Plain"},
    {"template":"EasyBlock","name":"Normal","overrides":{"OnlyEasyBlockScript.normal":true}},
    {"template":"EasyBlock","name":"Hard","overrides":{"OnlyEasyBlockScript.hard":true}},
    {"template":"EasyBlock","name":"Both","overrides":{"OnlyEasyBlockScript.normal":true,"OnlyEasyBlockScript.hard":true}}
  ])");
  struct Case {
    int level;  // -1: nothing stored
    bool plain, normal, hard, both;
  };
  // With LEVEL 1, Plain and Hard go while Normal and Both stay. The -1 row matches the 0 row:
  // nothing stored counts as level 0.
  const Case cases[] = {
      {-1, true, true, true, true},    {0, true, true, true, true},     {1, false, true, false, true},
      {2, false, false, true, true},   {3, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "LEVEL " << c.level);
    host.reset();
    std::filesystem::remove_all(temp.path() / "data");
    std::filesystem::create_directories(temp.path() / "data");
    // The level must be stored before the blocks load, and prefs() needs a running host, hence the
    // start in Boot.
    start("Boot");
    if (c.level >= 0) savekeys::setLevel(prefs(), c.level);
    world().scenes().load("Stage");
    frames(2);
    // A block counts as gone when it is no longer found or is still found but already marked
    // destroyed.
    auto stays = [&](const char* name) {
      Entity* e = world().findAny(name);
      return e && !e->destroyed();
    };
    EXPECT_EQ(stays("Plain"), c.plain);
    EXPECT_EQ(stays("Normal"), c.normal);
    EXPECT_EQ(stays("Hard"), c.hard);
    EXPECT_EQ(stays("Both"), c.both);
  }
}

}  // namespace
}  // namespace zop::test
