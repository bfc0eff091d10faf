// Breakable blocks: shots crack and break them for points, a wired switch breaks them instead,
// and the bursts and debris they leave clean up after themselves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Animator.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/run/ScoreScript.h"
#include "game/stage/SwitchScript.h"
#include "game/stage/壊れるブロックScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// Shots and the foot are put in place by hand instead of being fired or walked there, so each test
// decides in which frame a contact happens.
class BlockBreakTest : public GameFixture {
 protected:
  /// The game's breakable block at (0, 2) with `fields`, the score counter, a switch at (6, 0.5)
  /// on the ground, and two shots waiting far off.
  void stage(const std::string& fields) {
    // The extra fields are spliced in right after the Score override, so a non-empty string has to
    // begin with a comma and use "Component.field" keys.
    scene("Stage", R"([
      {"name":"Score","id":"score","components":[{"type":"Text"},{"type":"ScoreScript"}]},
      {"name":"Ground","layer":"Ground","position":[0,-0.5],
       "components":[{"type":"BoxCollider","fields":{"size":[40,1]}}]},
      {"template":"Switch","id":"sw","name":"Switch","position":[6,0.5]},
      {"template":"BreakBlock","name":"Block","position":[0,2],"rotation":30,
       "overrides":{"壊れるブロックScript.Score":{"entity":"score"})" + fields + R"(}},
      )" + shot("ShotA", -10) + "," + shot("ShotB", -12) + R"(,
      {"name":"Foot","tag":"Player","position":[-6,0.5],
       "components":[{"type":"Rigidbody","fields":{"fixedRotation":true,"gravityScale":3}},
                     {"type":"BoxCollider","fields":{"size":[0.8,0.8]}}]}
    ])");
    start("Stage");
    frames(2);
  }
  // Without gravity the shot hangs at height 8 until a test moves it. Its collider is a trigger,
  // so it touches the block without pushing it.
  static std::string shot(const std::string& name, float x) {
    return R"({"name":")" + name + R"(","tag":"Bullet","layer":"PlayerShot","position":[)" + std::to_string(x) +
           R"(,8],"components":[{"type":"Rigidbody","fields":{"gravityScale":0}},
              {"type":"CircleCollider","fields":{"radius":0.25,"isTrigger":true}}]})";
  }
  /// Puts the named shots into the block in one frame, then lets a step or two pass.
  void fire(const std::vector<std::string>& shots) {
    for (auto& s : shots) world().findAny(s)->transform().setPosition(Vec3{0, 2, 0});
    frames(3);
    // The shots leave the block again so that the next call makes a new contact; a shot left
    // inside would not enter a second time.
    for (auto& s : shots) world().findAny(s)->transform().setPosition(Vec3{-10, 8, 0});
    frames(3);
  }
  // The foot is dropped from just above the switch. The twelve frames cover the fall, the press
  // and the extra frame the block needs to notice it.
  void pressSwitch() {
    world().findAny("Foot")->transform().setPosition(Vec3{6, 1.2f, 0});
    frames(12);
  }
  // A block that is marked destroyed but still listed in the world counts as gone.
  Entity* block() {
    Entity* e = world().findAny("Block");
    return e && !e->destroyed() ? e : nullptr;
  }
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  // Adds up the crack sounds since the host was made, so a test with several cases needs a fresh
  // host for each.
  int cracks() {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == "blockcrack";
    return n;
  }
};

// With durability 3, the first two shots leave 2 and then 1 and make one crack sound each. The
// third breaks the block, so the cracks stay at 2. The score may change only on that last shot,
// and not at all for an endless block. Durability 1 skips the loop and breaks at once.
TEST_F(BlockBreakTest, ShotsWearItDownAndTheLastPaysTenPoints) {
  struct Case {
    int durability;
    bool endless;
    int points;
  };
  for (const Case c : {Case{1, false, 10}, Case{2, false, 10}, Case{3, false, 10}, Case{3, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "durability " << c.durability << (c.endless ? " endless" : ""));
    host.reset();
    stage(R"(,"壊れるブロックScript.durability":)" + std::to_string(c.durability) +
          R"(,"壊れるブロックScript.endless":)" + (c.endless ? "true" : "false"));
    const int start = ScoreScript::score;  // the run's score carries over from the last case
    for (int left = c.durability; left > 1; --left) {
      // Inside the loop more than one hit is left, so the flag is expected to be off here; it must
      // come on only for the last hit.
      EXPECT_EQ(component<Animator>("Block").GetBool("lowdurability"), left == 1);
      fire({"ShotA"});
      ASSERT_NE(block(), nullptr) << "a crack, not a break";
      EXPECT_EQ(component<壊れるブロックScript>("Block").durability, left - 1);
      EXPECT_EQ(cracks(), c.durability - left + 1);
    }
    EXPECT_TRUE(component<Animator>("Block").GetBool("lowdurability")) << "the last hit shows";
    EXPECT_EQ(ScoreScript::score, start) << "cracks pay nothing";
    fire({"ShotA"});
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(ScoreScript::score - start, c.points);
    EXPECT_EQ(count("explosion"), 1);
    EXPECT_EQ(count("explosionSilent"), 0);
    EXPECT_EQ(count("Hahen"), 1);
    EXPECT_EQ(cracks(), c.durability - 1) << "breaking makes no crack sound";
  }
}

// Both shots touch the block before it is gone, so the break has to happen once only: a second
// pass would pay 20 and leave two bursts and two sets of debris.
TEST_F(BlockBreakTest, TwoShotsInOneStepPayOnce) {
  stage("");
  fire({"ShotA", "ShotB"});
  EXPECT_EQ(block(), nullptr);
  EXPECT_EQ(ScoreScript::score, 10);
  EXPECT_EQ(count("explosion"), 1);
  EXPECT_EQ(count("Hahen"), 1);
}

TEST_F(BlockBreakTest, BurstAndDebrisAppearWhereTheBlockWasTurnedAsItWas) {
  stage("");
  fire({"ShotA"});
  for (const char* name : {"explosion", "Hahen"}) {
    SCOPED_TRACE(name);
    Entity* e = world().findAny(name);
    ASSERT_NE(e, nullptr);
    // 30 is the rotation stage() gives the block, which both leftovers have to take over.
    EXPECT_NEAR(e->transform().rotation(), 30, 1e-3f);
  }
  EXPECT_NEAR(world().findAny("Hahen")->transform().position().y, 2, 1e-3f) << "the debris group's own place";
}

TEST_F(BlockBreakTest, SwitchBrokenBlockIgnoresShotsAndGoesSilentlyWithItsSwitch) {
  // Durability 2 makes a wrongly counted shot visible as a 1, instead of it breaking the block
  // outright.
  stage(R"(,"壊れるブロックScript.switchbreak":true,"壊れるブロックScript.durability":2,
           "壊れるブロックScript.Button":{"entity":"sw"})");
  fire({"ShotA"});
  ASSERT_NE(block(), nullptr);
  EXPECT_EQ(component<壊れるブロックScript>("Block").durability, 2);
  EXPECT_EQ(cracks(), 0);
  pressSwitch();
  EXPECT_EQ(block(), nullptr);
  EXPECT_EQ(ScoreScript::score, 0);
  // The switch leaves the silent burst in place of the normal one, but the debris is the same as
  // after a shot.
  EXPECT_EQ(count("explosionSilent"), 1);
  EXPECT_EQ(count("explosion"), 0);
  EXPECT_EQ(count("Hahen"), 1);
}

TEST_F(BlockBreakTest, SwitchIsSeenOneFrameLate) {
  stage(R"(,"壊れるブロックScript.switchbreak":true,"壊れるブロックScript.Button":{"entity":"sw"})");
  auto& b = component<壊れるブロックScript>("Block");
  // Pressing by hand: the block copies the output on its next frame and breaks on the one after.
  world().findAny("Switch")->get<SwitchScript>()->pushed = true;
  frames(1);
  EXPECT_TRUE(b.buttonOn);
  EXPECT_NE(block(), nullptr);
  frames(1);
  EXPECT_EQ(block(), nullptr);
}

TEST_F(BlockBreakTest, BurstAndDebrisRemoveThemselves) {
  stage("");
  fire({"ShotA"});
  ASSERT_EQ(count("explosion"), 1);
  seconds(0.5);
  EXPECT_EQ(count("explosion"), 0) << "at the end of its animation";
  EXPECT_EQ(count("Hahen"), 1);
  // About 1.3 seconds after the break in all, so the debris outlasts the burst and then goes too.
  seconds(0.8);
  EXPECT_EQ(count("Hahen"), 0);
}

// The block is built from bare components instead of its template, so no score entity is wired. It
// has to report that at the start and still break without trying to pay points.
TEST_F(BlockBreakTest, BlockWithNothingWiredStillBreaks) {
  scene("Stage", R"([{"name":"Block","components":[{"type":"BoxCollider"},{"type":"壊れるブロックScript"}]},
    )" + shot("ShotA", -10) + "]");
  start("Stage");
  frames(2);
  EXPECT_TRUE(logged("壊れるブロックScript: 'Block' has no score entity; breaking it gives no points"));
  // The block has no position in this scene and sits at the origin, so the shot goes there and not
  // to the (0, 2) that fire() uses.
  world().findAny("ShotA")->transform().setPosition(Vec3{0, 0, 0});
  frames(3);
  EXPECT_EQ(block(), nullptr);
  EXPECT_EQ(ScoreScript::score, 0);
}

TEST_F(BlockBreakTest, ExplosionShakesThePhoneOnlyForTheHiddenName) {
  struct Case {
    bool phone;
    const char* name;  // nullptr: none stored
    bool shakes;
  };
  const Case cases[] = {
      {true, "ピカリモグラダンス", true},
      {false, "ピカリモグラダンス", false},
      {true, "Zop", false},
      {true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phone << " " << (c.name ? c.name : "(none)"));
    host.reset();
    scene("Boot");
    scene("Stage", R"([{"template":"explosionSilent"}])");
    // An empty scene comes first because starting the game resets the class-wide values. The phone
    // flag and the name have to be set after that, but before the scene with the explosion loads.
    start("Boot");
    OS::And = c.phone;
    if (c.name) savekeys::setPlayerName(prefs(), c.name);
    world().scenes().load("Stage");
    frames(2);
    // Both conditions are needed for the single vibration: the right name without a phone gives
    // none, and neither does a phone with another name or no name.
    EXPECT_EQ(host->records().of("vibration").size(), c.shakes ? 1u : 0u);
  }
}

}  // namespace
}  // namespace zop::test
