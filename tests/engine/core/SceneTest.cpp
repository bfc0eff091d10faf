/*
 * Checks when a scene change takes effect, what lives through it and how failed loads leave the
 * current scene alone. loadNow switches at once and sets up the starting scene, load waits for the
 * end of the frame, and loadInBackground hands back an operation whose progress can be watched
 * while frames run. The scenes come from the fixture files, apart from one damaged file written to
 * a temporary folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/WorldFixture.h"

namespace zop::test {
namespace {

using SceneTest = WorldFixture;

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(world->scenes().loadNow("Fixture"));
  // Refs are taken because they can be asked after the switch: get() gives null once the entity is
  // gone, where a plain pointer would dangle.
  EntityRef keeper = world->find("Keeper")->ref();
  EntityRef hero = world->find("Hero")->ref();
  std::vector<std::string> loaded;
  // Added after the first loadNow, so the list holds "Second" alone when it is compared.
  world->scenes().onLoaded([&](const std::string& n) { loaded.push_back(n); });

  EXPECT_TRUE(world->scenes().load("Second"));
  EXPECT_EQ(world->scenes().activeScene(), "Fixture") << "not before the frame ends";
  EXPECT_NE(hero.get(), nullptr);
  frames(1);
  EXPECT_EQ(world->scenes().activeScene(), "Second");
  EXPECT_EQ(hero.get(), nullptr);
  EXPECT_NE(keeper.get(), nullptr) << "kept across loads";
  EXPECT_NE(world->find("SecondThing"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Second"}));

  ASSERT_TRUE(world->scenes().loadNow("Fixture"));
  EXPECT_EQ(world->findAllWithTag("Untagged").size() > 0, true);
  int keepers = 0;
  world->forEach([&](Entity& e) { keepers += e.name() == "Keeper"; });
  // One Keeper survived from the first load and the second load of the scene made another: 1 + 1 =
  // 2.
  EXPECT_EQ(keepers, 2) << "a scene that makes a survivor makes another each time: the game makes them once, first";
}

TEST_F(SceneTest, SurvivorKeepsRunningItsRoutinesAndUpdates) {
  ASSERT_TRUE(world->scenes().loadNow("Fixture"));
  auto* keeper = world->find("Keeper")->get<Probe>();
  frames(1);
  int before = keeper->updates;
  world->scenes().load("Second");
  frames(3);
  // The first of the three frames is the one that ends with the switch, so a count of 3 shows that
  // no update was lost or doubled around it.
  EXPECT_EQ(keeper->updates, before + 3);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheCurrentOneRunsOn) {
  ASSERT_TRUE(world->scenes().loadNow("Empty"));
  EXPECT_FALSE(world->scenes().load("NoSuchScene"));
  frames(1);
  EXPECT_EQ(world->scenes().activeScene(), "Empty");
  EXPECT_NE(world->find("Nothing"), nullptr);
  EXPECT_TRUE(logged("scene 'NoSuchScene' does not exist"));
  // Refused by its name at once, with null in place of an operation.
  EXPECT_EQ(world->scenes().loadInBackground("../Empty"), nullptr) << "names never leave the scenes folder";
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndSwitchesWhenDone) {
  ASSERT_TRUE(world->scenes().loadNow("Empty"));
  auto op = world->scenes().loadInBackground("Fixture");
  ASSERT_NE(op, nullptr);
  EXPECT_GE(op->progress(), 0.0f);
  EXPECT_FALSE(op->done());
  float last = 0;
  // The bound makes a load that hangs fail the test after some seconds instead of blocking the
  // run; the 1 ms sleep leaves time for the reading.
  for (int i = 0; i < 5000 && !op->done(); ++i) {
    EXPECT_GE(op->progress(), last) << "progress never goes back";
    last = op->progress();
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_EQ(world->scenes().activeScene(), "Empty") << "the old scene runs while the new one is read";
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->done());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world->scenes().activeScene(), "Fixture");
  EXPECT_NE(world->find("Hero"), nullptr);
  EXPECT_EQ(world->find("Nothing"), nullptr);
}

TEST_F(SceneTest, WaitingBackgroundLoadIsDoneAtTheEndOfItsFrame) {
  ASSERT_TRUE(world->scenes().loadNow("Empty"));
  // Makes the frame wait for the read, so one frame is enough and the result doesn't depend on the
  // speed of the disk.
  world->scenes().setWaitForBackgroundLoads(true);
  auto op = world->scenes().loadInBackground("Second");
  ASSERT_NE(op, nullptr);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  frames(1);
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world->scenes().activeScene(), "Second");
}

TEST_F(SceneTest, BackgroundLoadOfABrokenSceneFailsAndKeepsTheCurrentOne) {
  ASSERT_TRUE(world->scenes().loadNow("Empty"));
  world->scenes().setWaitForBackgroundLoads(true);
  std::filesystem::create_directories(temp.path() / "scenes");
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the load reads it.
  std::ofstream(temp.path() / "scenes" / "Broken.json") << "{ nope";
  AssetStore local({temp.path(), ZOP_FIXTURES});
  world->services().assets = &local;
  auto op = world->scenes().loadInBackground("Broken");
  // An operation is returned even so: the damage shows up only when the file is read, as done and
  // failed together.
  ASSERT_NE(op, nullptr);
  frames(1);
  EXPECT_TRUE(op->done());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(world->scenes().activeScene(), "Empty");
  // The local store dies with this test while the fixture's world lives on, so the pointer has to
  // go back first.
  world->services().assets = &assets;
}

TEST_F(SceneTest, RoutineOfALeftSceneNeverFires) {
  ASSERT_TRUE(world->scenes().loadNow("Fixture"));
  auto* hero = world->find("Hero")->get<Probe>();
  hero->schedule("Later", 1.0f);
  world->scenes().load("Second");
  // Hero leaves at the end of the first frame; 120 frames are 2 s, well past the 1 s delay.
  frames(120);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "hero:Later"), 0);
}

}  // namespace
}  // namespace zop::test
