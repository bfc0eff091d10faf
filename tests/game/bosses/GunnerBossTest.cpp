// The walking gunner boss: a shot forward for every hit it survives, a break on its last life
// that holds its flag up for 0.1 s, the semi-boss that leaves the bar alone, and its walk.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "game/enemies/EnemyBulletScript.h"
#include "tests/game/bosses/BossStage.h"

namespace zop::test {
namespace {

// Describes the boss as a JSON entity, which room() writes into the scene before the game starts.
// The accessors look the boss up by name on each call, so they still work after host.reset() but
// need a boss that exists.
class GunnerBossTest : public BossStage {
 protected:
  /// The boss at (x, 2) facing by `scaleX`, standing still unless `fields` give it a speed.
  json gunner(json fields, float scaleX = 1, float x = 0) {
    // The standing defaults go in first and the caller's fields are merged over them, so a test
    // can replace a default such as speed 0 or add a field such as life.
    json f = wired({{"speed", 0}, {"explosion2", "BossBurst"}, {"enemybullet", "BossMissile"}});
    if (fields.is_object()) f.merge_patch(fields);
    return {{"name", "Gunner"},
            {"tag", "BOSS3"},
            {"layer", "Enemy"},
            {"position", {x, 2}},
            {"scale", {scaleX, 1}},
            {"components",
             {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}, {"fixedRotation", true}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {3, 3}}}}},
              {{"type", "EnemyBoss3Script"}, {"fields", f}}}}};
  }
  EnemyBoss3Script& boss() { return component<EnemyBoss3Script>("Gunner"); }
  // The lookup result is used without a null check, so call this, and hitBoss(), only while the
  // boss is in the world.
  Vec2 bossAt() {
    Vec3 p = world().findAny("Gunner")->transform().position();
    return {p.x, p.y};
  }
  /// One stand-in shot at the boss, met in the next physics step.
  void hitBoss() {
    shoot(bossAt());
    step();
    // This also runs a frame, so a missile fired by the hit has already flown a little when the
    // test looks at it.
    clearShots();
  }
};

// Plays the same five-life fight three times. Facing decides which way the missiles go, and
// SEMIBOSS decides which flag rises and whether the bar hears anything.
TEST_F(GunnerBossTest, EachSurvivedHitFiresAShotAndTheLastBreaksIt) {
  struct Case {
    const char* name;
    bool semi;
    float scaleX;
    Lines bar;
  };
  const Case cases[] = {
      {"boss facing left", false, 1, {"SetUIdata 5", "SendUIdata 4", "SendUIdata 3", "SendUIdata 2", "SendUIdata 1", "SendUIdata 0"}},
      {"boss facing right", false, -1, {"SetUIdata 5", "SendUIdata 4", "SendUIdata 3", "SendUIdata 2", "SendUIdata 1", "SendUIdata 0"}},
      {"semi-boss", true, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh game. The heard lines and the two break flags are static and outlive
    // the reset, so they are set by hand below.
    host.reset();
    BossListener::heard().clear();
    // Left up by a boss of an earlier scene: a new fight starts with both down.
    EnemyBoss3Script::BOSSbreak = EnemyBoss3Script::SEMIBOSSbreak = true;
    room({gunner({{"life", 5}, {"SEMIBOSS", c.semi}, {"scorePoint", 700}}, c.scaleX)});
    EXPECT_FALSE(EnemyBoss3Script::BOSSbreak);
    EXPECT_FALSE(EnemyBoss3Script::SEMIBOSSbreak);

    // Four hits take life from 5 to 1, leaving the fifth to break the boss.
    for (int hit = 1; hit <= 4; ++hit) {
      hitBoss();
      SCOPED_TRACE(testing::Message() << "hit " << hit);
      EXPECT_EQ(boss().life, 5 - hit);
      // Stops the test here if no missile was fired, because the next line takes the first element
      // of the list.
      ASSERT_EQ(count("BossMissile"), 1) << "one shot per hit, each living 0.5 s";
      Vec3 shot = all("BossMissile")[0]->transform().position();
      // One frame at 20 units a second is 0.333 units, and the 0.35 tolerance allows about one
      // frame more or less.
      EXPECT_NEAR(shot.x, bossAt().x - c.scaleX * 20 * (1 / 60.f), 0.35f) << "from the boss, forwards";
      EXPECT_NEAR(shot.y, bossAt().y + 1.2f, 1e-3f) << "1.2 above its centre";
      // Bursts stay in the world, so the count grows with the hits and reaches 5 with the break.
      EXPECT_EQ(count("BossBurst"), hit) << "a small burst on each hit";
      EXPECT_FALSE(EnemyBoss3Script::BOSSbreak || EnemyBoss3Script::SEMIBOSSbreak);
      // Longer than a missile's 0.5 s, so the next hit again finds exactly one.
      seconds(0.6);
    }
    EXPECT_TRUE(scoreHeard().empty()) << "hits pay nothing";

    hitBoss();  // the fifth
    EXPECT_EQ(boss().life, 0);
    EXPECT_EQ(count("BossMissile"), 0) << "the break fires nothing";
    EXPECT_EQ(count("BossBurst"), 5) << "the break's explosion";
    EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 700"});
    EXPECT_EQ(EnemyBoss3Script::BOSSbreak, !c.semi);
    EXPECT_EQ(EnemyBoss3Script::SEMIBOSSbreak, c.semi);
    EXPECT_EQ(barHeard(), c.bar);
    // Only the full boss sends the 0 on which the listener destroys its own entity. The semi-boss
    // sends nothing, so its bar stays.
    EXPECT_EQ(barGone(), !c.semi) << "the bar removes itself on 0";
    EXPECT_EQ(count("BossPopup"), 0) << "the pop-up waits for the end of the break";

    seconds(0.1);
    EXPECT_FALSE(EnemyBoss3Script::BOSSbreak || EnemyBoss3Script::SEMIBOSSbreak) << "down after 0.1 s";
    EXPECT_EQ(world().findAny("Gunner"), nullptr);
    EXPECT_EQ(count("BossPopup"), 1);
  }
}

TEST_F(GunnerBossTest, BreakEndsWithoutPopupWhenUpscoreIsOff) {
  // No life is given, and a single hit is enough to break this boss.
  room({gunner({{"upscore", false}})});
  hitBoss();
  seconds(0.2);
  EXPECT_EQ(world().findAny("Gunner"), nullptr);
  EXPECT_EQ(count("BossPopup"), 0);
}

TEST_F(GunnerBossTest, AHitDuringTheBreakBreaksItAgain) {
  room({gunner({{"scorePoint", 300}})});
  hitBoss();
  hitBoss();  // still there: the break lasts 0.1 s
  // Each hit during the break pays the score again, while the pop-up checked below comes once,
  // when the boss leaves.
  EXPECT_EQ(scoreHeard(), (Lines{"ScoreUp 300", "ScoreUp 300"}));
  EXPECT_EQ(count("BossBurst"), 2);
  seconds(0.2);
  EXPECT_EQ(world().findAny("Gunner"), nullptr);
  EXPECT_EQ(count("BossPopup"), 1) << "it leaves once";
  EXPECT_FALSE(EnemyBoss3Script::BOSSbreak);
}

TEST_F(GunnerBossTest, ItsShotFliesAheadOfItForHalfASecond) {
  // The velocity is -20 times the scale: scale 1 faces left and gives -20, scale -1 gives 20.
  const std::pair<float, float> cases[] = {{1, -20}, {-1, 20}};  // scale: velocity
  for (auto [scaleX, velocity] : cases) {
    SCOPED_TRACE(testing::Message() << "boss scale " << scaleX);
    host.reset();
    room({gunner({{"life", 3}}, scaleX)});
    hitBoss();
    Entity* shot = all("BossMissile").at(0);
    EXPECT_FLOAT_EQ(shot->get<Rigidbody>()->velocity().x, velocity);
    EXPECT_FLOAT_EQ(shot->get<Rigidbody>()->velocity().y, 0);
    EXPECT_EQ(shot->transform().localScale().x, scaleX) << "it faces the boss's way";
    EXPECT_EQ(shot->get<EnemyBulletScript>()->boss3.get(), world().findAny("Gunner"));
    float x0 = shot->transform().position().x;
    seconds(0.4);
    ASSERT_EQ(count("BossMissile"), 1);
    // In 0.4 s the shot covers 8 units. The tolerance is a little over one frame's travel of
    // 0.333.
    EXPECT_NEAR(shot->transform().position().x - x0, velocity * 0.4f, 0.4f);
    seconds(0.1);
    EXPECT_EQ(count("BossMissile"), 0) << "gone after 0.5 s";
  }
}

TEST_F(GunnerBossTest, ShotWithNoBossKeepsItsOwnFacing) {
  room({});
  Entity* shot = world().spawn("BossMissile", {0, 0, 0});
  // The scale is set before the first frame, so the shot starts with it: -20 times -1 gives the 20
  // expected below.
  shot->transform().setLocalScale({-1, 1});
  frames(1);
  EXPECT_FLOAT_EQ(shot->get<Rigidbody>()->velocity().x, 20);
  seconds(0.5);
  EXPECT_EQ(count("BossMissile"), 0);
}

TEST_F(GunnerBossTest, WalksByItsFacingAndTurnsAtWallsAndEnemies) {
  struct Case {
    const char* tag;
    bool turns;
  };
  const Case cases[] = {{"Wall", true}, {"Enemy", true}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    host.reset();
    // The obstacle's right face is at -3.5 and the boss's left side at -1.5, so they meet after 1
    // s and the 1.5 s wait leaves half a second for the turn. Only the tag differs between cases.
    json wall = {{"name", "Obstacle"}, {"tag", c.tag}, {"position", {-4, 2}},
                 {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 6}}}}}}}};
    room({gunner({{"speed", -2}}), wall});
    step();
    EXPECT_FLOAT_EQ(component<Rigidbody>("Gunner").velocity().x, -2) << "the art faces left";
    seconds(1.5);  // 2 units a second: meets the obstacle 2 units away
    EXPECT_EQ(world().findAny("Gunner")->transform().localScale().x, c.turns ? -1 : 1);
    if (c.turns) {
      // The turn flips the scale, and after one more physics step the velocity follows it: -2
      // times -1 is 2.
      step();
      EXPECT_FLOAT_EQ(component<Rigidbody>("Gunner").velocity().x, 2) << "and walks back";
    }
  }
}

TEST_F(GunnerBossTest, TouchingTheHeroCostsItsAttackPoint) {
  room({gunner({{"speed", -2}, {"attackPoint", 30}})});
  // Moves the hero from its place out of the way into the boss's path. Its right side is at -2.6,
  // 1.1 units from the boss, so they touch after about 0.55 s.
  world().findAny("Hero")->transform().setPosition(Vec3{-3, 2, 0});
  seconds(1.5);
  // Health is read as the width of the Hp rectangle, which starts at 500: one touch of 30 leaves
  // 470.
  EXPECT_FLOAT_EQ(hp(), 470);
}

}  // namespace
}  // namespace zop::test
