/*
 * Runs the hero into enemies, out of the view, onto moving floors and into the end of a stage, and
 * checks the state each leaves behind. The entity's layer tells the phase: "Player" can be hurt,
 * "PlayerDamage" is blinking or fallen, "Default" is dead in endless mode. Static flags such as
 * BOSSbreak, touched and the difficulty level are set by hand around the frames that read them.
 * Endless tests go on to call Resurrection by name and follow the hero until it is vulnerable
 * again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"
#include "engine/ui/UiRect.h"
#include "game/run/LifeScript.h"
#include "game/stage/OrbScript.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

class PlayerContactsTest : public PlayerStage {
 protected:
  PlayerContactsTest() {
    std::filesystem::create_directories(temp.path() / "assets" / "templates");
    for (const char* t : {"Boom", "Pad", "Bubble"})
      std::ofstream(temp.path() / "assets" / "templates" / (std::string(t) + ".json"))
          << R"({"name": ")" << t << R"("})";
  }
  // An enemy standing right of the hero, and the endless result panel (hidden).
  static std::vector<json> enemyAndPanel() {
    // The foe's left side is at x 1.0 and the hero is 0.4 wide on each side, so they meet when the
    // hero reaches x 0.6. A kinematic body keeps the foe from falling or being pushed.
    json foe = box("Foe", "Enemy", "Enemy", {1.5f, 0.5f}, {1, 1}, false);
    foe["components"].push_back({{"type", "Rigidbody"}, {"fields", {{"bodyType", "kinematic"}}}});
    return {foe, {{"id", "result"}, {"name", "Result"}, {"active", false}}};
  }
  static json endless() {
    return {{"Endless", true}, {"EndlessResult", {{"entity", "result"}}}, {"Explosion", "Boom"}, {"復活足場", "Pad"},
            {"YOKO", false}};
  }
  void walkIntoTheEnemy() {
    input().setAxis("Horizontal", 1);
    // Ends on either outcome, the damage layer or the freeze of an endless death. The cap of 60
    // frames keeps a missed contact from looping forever; at speed 5 the walk needs about 0.12 s.
    for (int i = 0; i < 60 && layer() == "Player" && !hero().stop; ++i) frames(1);
    input().setAxis("Horizontal", 0);
  }
  /// Counts blink cycles until the hero is back on "Player".
  int blinksUntilVulnerable() {
    // Counts the frames on which alpha arrives at 0 from another value, so a blink that stays dark
    // for several frames counts once. After 600 frames it gives up.
    int n = 0;
    float last = alpha();
    for (int i = 0; i < 600 && layer() == "PlayerDamage"; ++i) {
      frames(1);
      if (last != 0 && alpha() == 0) ++n;
      last = alpha();
    }
    return n;
  }
  // findAny, because the panel is inactive until the hero dies.
  bool resultShown() { return world().findAny("Result")->activeSelf(); }
};

TEST_F(PlayerContactsTest, EnemyContactStartsAnInvulnerablePhaseByDifficulty) {
  for (int difficulty : {0, 1, 2, 3}) {
    stage({}, enemyAndPanel());
    CallStage1Script::level = difficulty;
    seconds(0.3);
    walkIntoTheEnemy();
    ASSERT_EQ(layer(), "PlayerDamage") << difficulty;
    EXPECT_EQ(component<Sprite>("Hero").color, (Color{1, 0, 0, 1})) << "a red flash first";
    // 35, 25, 15 and 5 cycles for difficulties 0 to 3.
    EXPECT_EQ(blinksUntilVulnerable(), 35 - 10 * difficulty) << difficulty;
    EXPECT_EQ(layer(), "Player");
    EXPECT_EQ(alpha(), 1);
    host.reset();
  }
}

TEST_F(PlayerContactsTest, EnemyContactRumblesTheJoyConAndBubblesUnderWater) {
  std::vector<json> extra = enemyAndPanel();
  // Covers x -4 to 4 and y -2 to 6, so the hero is still under water when it meets the foe.
  extra.push_back(box("Pool", "water", "Water", {0, 2}, {8, 8}, true));
  stage({{"awa", "Bubble"}}, extra);
  savekeys::setSoftKey(prefs(), 2);
  input().joyCons().connect(5, JoyConSide::Right);
  seconds(0.3);
  hero().w = -1000;  // no timed bubble gets in the way
  walkIntoTheEnemy();
  ASSERT_EQ(layer(), "PlayerDamage");
  ASSERT_NE(world().find("Bubble"), nullptr) << "a bubble of pain";
  EXPECT_NEAR(world().find("Bubble")->transform().position().y, pos().y + 1.2f, 0.05f);
  int hits = 0;
  for (auto& r : host->records().of("rumble")) hits += r["low"] == 50 && r["high"] == 200 && r["ms"] == 100;
  EXPECT_EQ(hits, 1);
}

TEST_F(PlayerContactsTest, EndlessEnemyContactIsDeathAndRevivalIsWhereItStands) {
  stage(endless(), enemyAndPanel());
  seconds(0.3);
  walkIntoTheEnemy();
  EXPECT_TRUE(hero().stop);
  EXPECT_EQ(layer(), "Default");
  EXPECT_EQ(alpha(), 0);
  EXPECT_TRUE(resultShown());
  ASSERT_NE(world().find("Boom"), nullptr);
  EXPECT_NEAR(world().find("Boom")->transform().position().y, pos().y + 1, 0.05f);
  // Kept before the revival, which must not move the hero sideways.
  const Vec3 where = pos();

  world().call(hero(), "Resurrection");
  EXPECT_FALSE(resultShown());
  EXPECT_FALSE(hero().stop);
  EXPECT_NEAR(pos().x, where.x, 1e-4) << "revived where it stands";
  EXPECT_EQ(world().find("Pad"), nullptr) << "no platform after an enemy";
  EXPECT_EQ(layer(), "PlayerDamage");
  EXPECT_EQ(blinksUntilVulnerable(), 35) << "endless revival blinks 35 cycles on any difficulty";
}

TEST_F(PlayerContactsTest, EndlessFallRevivesFiveAboveTheLastJumpOnAPlatform) {
  stage(endless(), enemyAndPanel());
  // Ordinary damage blinks 5 cycles at this level, so the 35 expected below cannot come from the
  // difficulty rule.
  CallStage1Script::level = 3;
  seconds(0.3);
  tap("Jump");
  // Read in the frame of the press, before the jump has lifted the hero; the revival height is
  // counted from here.
  const float jumpedAt = pos().y;
  frames(10);
  place({-5, -20});  // below the view: the camera is at y 3
  frames(1);
  EXPECT_TRUE(hero().stop);
  EXPECT_TRUE(hero().落下);
  EXPECT_EQ(layer(), "PlayerDamage");
  EXPECT_EQ(alpha(), 0);
  EXPECT_TRUE(resultShown());

  world().call(hero(), "Resurrection");
  EXPECT_NEAR(pos().y, jumpedAt + 5, 1e-3);
  EXPECT_EQ(pos().x, -5);
  ASSERT_NE(world().find("Pad"), nullptr);
  EXPECT_EQ(world().find("Pad")->transform().position(), pos());
  EXPECT_FALSE(hero().落下);
  EXPECT_EQ(blinksUntilVulnerable(), 35);
}

TEST_F(PlayerContactsTest, FallingOutOfAStoryStageCostsALife) {
  json hp = {{"id", "hp"}, {"name", "Hp"},
             {"components", {{{"type", "Rect"}, {"fields", {{"size", {2000, 50}}}}}, {{"type", "LifeScript"}}}}};
  stage({{"lifeScript", {{"entity", "hp"}}}}, {hp});
  seconds(0.3);
  UiRect& bar = component<UiRect>("Hp");
  ASSERT_EQ(bar.size.x, 2000);
  place({0, -20});  // the camera is at y 3
  // One frame at a time, because the charge is made per frame spent below the view.
  frames(1);
  EXPECT_EQ(bar.size.x, 2000 - LifeScript::scaledDamage(1000, 0)) << "a wide bar survives one fall";
  frames(1);
  EXPECT_EQ(bar.size.x, 2000 - 2 * LifeScript::scaledDamage(1000, 0)) << "and pays again every frame out";
}

TEST_F(PlayerContactsTest, MovingFloorCarriesTheHeroUntilItLeaves) {
  // As fast as a train, with the friction the hero grips floors by.
  json floor = box("Lift", "MoveFloor", "Ground", {0, 3.5f}, {40, 1}, false);
  floor["components"].push_back({{"type", "Rigidbody"}, {"fields", {{"bodyType", "kinematic"}, {"velocity", {6, 0}}}}});
  json other = box("Lift2", "MoveFloor", "Ground", {0, 6.5f}, {4, 1}, false);
  other["components"].push_back({{"type", "Rigidbody"}, {"fields", {{"bodyType", "kinematic"}}}});
  ready({{"YOKO", false}}, {floor, other});
  // Lift's top is at y 4, so the hero starts 0.01 above it. The floor reaches 20 to each side of
  // its centre, which leaves 5 units behind the hero.
  place({world().find("Lift")->transform().position().x - 15, 4.01f});
  seconds(0.3);
  Transform* carrier = heroEntity().transform().parent();
  ASSERT_NE(carrier, nullptr) << "standing on the floor";
  // The hero hangs from a transform between itself and the floor, not from the floor directly.
  EXPECT_EQ(carrier->parent(), &world().find("Lift")->transform());
  const float x0 = pos().x;
  seconds(0.5);
  // 6 units a second for 0.5 s. Being moved both by the parent and by a velocity of its own would
  // give about 6.
  EXPECT_NEAR(pos().x - x0, 3.0f, 0.1f) << "carried along at the floor's speed, once";

  // Touching a second floor while riding does not re-parent.
  Transform& lift2 = world().find("Lift2")->transform();
  // Puts Lift2's underside at 0.99 above the hero's feet, 0.01 into the top of its collider, so
  // the two touch.
  lift2.setPosition(Vec3{pos().x, pos().y + 1.49f, 0});
  frames(3);
  EXPECT_EQ(heroEntity().transform().parent(), carrier);
  // Out of the way, or it would block the jump that follows.
  lift2.setPosition(Vec3{pos().x + 30, 20, 0});
  tap("Jump");
  seconds(0.3);
  EXPECT_EQ(heroEntity().transform().parent(), nullptr) << "off the floor: no parent";
  const float airborne = pos().x;
  seconds(0.2);
  EXPECT_NEAR(pos().x - airborne, 1.2f, 0.1f) << "a jump keeps the floor's run";
}

TEST_F(PlayerContactsTest, BossClearOnlyInItsOwnScene) {
  struct Case {
    const char* scene;
    bool dragon, l5;
    bool clear;
  };
  const Case cases[] = {{"L444", true, false, true},  {"L51", false, true, true}, {"L444", false, true, false},
                        {"L51", true, false, false},  {"Stage", true, true, false}};
  for (const Case& c : cases) {
    rooms({"Level3"});
    json text = {{"id", "clear"}, {"name", "Clear"}, {"active", false}, {"components", {{{"type", "Text"}}}}};
    ready({{"clearText", {{"entity", "clear"}}}, {"ClearNextLevel", 3}}, {text}, c.scene);
    OrangeDragonCall::BOSSbreak = c.dragon;
    L5Boss本体::BOSSbreak = c.l5;
    // Two frames are enough for the hero to see a flag. Both are then lowered, so gameClear has to
    // hold by itself.
    frames(2);
    OrangeDragonCall::BOSSbreak = false;
    L5Boss本体::BOSSbreak = false;
    frames(2);
    EXPECT_EQ(hero().gameClear, c.clear) << c.scene << " stays cleared once seen";
    EXPECT_EQ(world().findAny("Clear")->activeSelf(), c.clear) << c.scene;
    if (c.clear) {
      // With the four frames above, this ends about 6.87 s in, just short of the 7 s; the next 0.3
      // s goes past it.
      seconds(6.8);
      EXPECT_EQ(active(), c.scene);
      seconds(0.3);
      EXPECT_EQ(active(), "Level3") << "7 s after the clear";
    }
    host.reset();
  }
}

TEST_F(PlayerContactsTest, TouchedGoalOrbFreezesTheHeroForGood) {
  ready();
  // Up for a single frame: the freeze has to outlast the flag.
  OrbScript::touched = true;
  frames(1);
  OrbScript::touched = false;
  input().setAxis("Horizontal", 1);
  frames(6);
  EXPECT_TRUE(hero().stop);
  EXPECT_NEAR(body().velocity().x, 0, 1e-4);
  EXPECT_FALSE(anim().GetBool("Walk"));
}

}  // namespace
}  // namespace zop::test
