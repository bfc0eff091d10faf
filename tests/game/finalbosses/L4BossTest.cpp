// The level-4 boss: hits at most one per 0.05 s and a break that needs 0.07 s since the last,
// its three sensors, its jumps and back-jumps, walls and the hero's touch.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/L4Boss.h"
#include "game/enemies/L4BossChecks.h"
#include "tests/game/bosses/BossStage.h"

namespace zop::test {
namespace {

// Plays one boss machine in small rooms and checks it from two sides: real shots, steps and
// frames, or contacts handed straight to its handlers after a test has set time, life and flags
// itself. Its sensors reach it only through static flags, which outlive a scene and a host reset,
// so tests must put them down or they leak into the next case. Table tests rebuild the host for
// each case, then compare what the bar and score listeners heard with the boss's own state.
class L4BossTest : public BossStage {
 protected:
  // Centred at -0.5 and 1 high, so its top is y = 0, where the boss's feet start. Its layer is the
  // one named in the boss's groundLayer.
  static json ground() {
    return {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {200, 1}}}}}}}};
  }
  /// The boss standing on the ground at x = 0 (its origin at its feet), still unless given a
  /// speed, facing the hero (found by its tag) far to the left.
  json machine(json fields = json::object(), float y = 0, float gravity = 1) {
    json f = wired({{"speed", 0}, {"explosion", "FBossBurst"}, {"explosion2", "FBossHit"}, {"Break", "FBossWreck"},
                    {"groundLayer", {"Ground"}}});
    f.erase("UpScore");  // it has no pop-up
    // merge_patch removes a key whose patch value is null, which is how a test unwires a field. A
    // patch that is not an object would replace all of f, and a bare {} argument arrives here as
    // null, hence the check.
    if (fields.is_object()) f.merge_patch(fields);
    // The box is 3 by 3 with its centre 1.5 up, so it covers y 0 to 3 above the feet. With
    // friction 0 the ground does not slow a run the tests measure.
    return {{"name", "Machine"},
            {"tag", "Enemy"},
            {"layer", "Enemy"},
            {"position", {0, y}},
            {"components",
             {{{"type", "Animator"}, {"fields", {{"controller", "fbossmachine"}}}},
              {{"type", "Rigidbody"}, {"fields", {{"gravityScale", gravity}, {"fixedRotation", true}, {"mass", 1}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {3, 3}}, {"offset", {0, 1.5}}, {"friction", 0}}}},
              {{"type", "L4Boss"}, {"fields", f}}}}};
  }
  // Puts the four static flags down before the room is built, so no first frame reacts to an
  // earlier test. The hero can be moved only once the room exists; at x = -30 it makes the boss
  // face left, scale x -1.
  void fight(json fields = json::object()) {
    L4BossBulletCheck::Bullet = L4BossBulletCheck::Bullet2 = false;
    L4BossPlayerCheck::Player = L4BossWallCheck::Wall = false;
    room({ground(), machine(fields)});
    world().findAny("Hero")->transform().setPosition(Vec3{-30, 0.5f, 0});
    frames(2);
  }
  L4Boss& boss() { return component<L4Boss>("Machine"); }
  // Null once the boss is gone, so tests of the break ask here and not through boss().
  Entity* bossEntity() { return world().findAny("Machine"); }
  Animator& anim() { return component<Animator>("Machine"); }
  // Only the tag is filled in, so a handler given this contact has nothing else to tell visitors
  // apart by.
  static Contact touch(const char* tag) {
    Contact c;
    c.otherTag = tag;
    return c;
  }
};

// No life is passed, so this pins the default of 30: 29 ordinary hits leave 1, and the 30th is the
// break.
TEST_F(L4BossTest, ThirtyShotsBreakItByDefaultAndItLeavesItsWreck) {
  fight();
  Vec3 at = bossEntity()->transform().position();
  // The bar hears the full life once at the start, then the life left after each hit: 29 down to 1
  // in the loop and 0 from the break. The whole list is compared, so an extra or missing call
  // fails too.
  Lines bar = {"SetUIdata 30"};
  for (int hit = 1; hit <= 29; ++hit) {
    shoot({0, 1.5f});
    step();
    clearShots();
    // Longer than both the 0.05 s between hits and the 0.07 s the break needs, so no shot is lost
    // and the 30th can break it.
    seconds(0.1);
    bar.push_back("SendUIdata " + std::to_string(30 - hit));
  }
  EXPECT_EQ(boss().life, 1);
  EXPECT_EQ(count("FBossHit"), 29);
  EXPECT_NEAR(all("FBossHit")[0]->transform().position().y, at.y + 1, 0.01f) << "1 above the boss";
  EXPECT_TRUE(scoreHeard().empty());

  shoot({0, 1.5f});
  step();
  bar.push_back("SendUIdata 0");
  EXPECT_EQ(barHeard(), bar);
  EXPECT_TRUE(barGone());
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 30000"});
  EXPECT_EQ(bossEntity(), nullptr);
  ASSERT_EQ(count("FBossBurst"), 1);
  ASSERT_EQ(count("FBossWreck"), 1);
  Vec3 burst = all("FBossBurst")[0]->transform().position(), wreck = all("FBossWreck")[0]->transform().position();
  EXPECT_NEAR(burst.y - wreck.y, -0.2f, 1e-3) << "the burst 1 above, the wreck 1.2 above";
  EXPECT_NEAR(wreck.x, burst.x, 1e-3);
  EXPECT_EQ(all("FBossWreck")[0]->transform().localScale().x, -1) << "it leaves with the boss's facing";
}

// Calls the handler directly with a chosen time, since real shots could not be placed to a
// hundredth of a second.
TEST_F(L4BossTest, HitsTooCloseTogetherOrSeenByTheShotSensorDoNothing) {
  struct Case {
    const char* name;
    int life;
    float since;  ///< seconds since the last ordinary hit
    bool sensorSawIt, broken;
    int lifeAfter;
    Lines bar, score;
  };
  // Between 0.05 and 0.07 s a hit counts but cannot break: life 1 at 0.06 s drops to 0 and the
  // boss stays, without a score. At 0.08 s the same hit breaks it. From -2 the break still reports
  // 0 and leaves life at 0.
  const Case cases[] = {
      {"0.04 s after a hit", 5, 0.04f, false, false, 5, {}, {}},
      {"0.06 s after a hit", 5, 0.06f, false, false, 4, {"SendUIdata 4"}, {}},
      {"last life 0.06 s after a hit: only an ordinary hit", 1, 0.06f, false, false, 0, {"SendUIdata 0"}, {}},
      {"last life 0.08 s after a hit: the break", 1, 0.08f, false, false, 0, {"SendUIdata 0"}, {"ScoreUp 30000"}},
      {"already below zero", -2, 0.08f, false, false, 0, {"SendUIdata 0"}, {"ScoreUp 30000"}},
      {"broken once already: an ordinary hit", 1, 0.08f, false, true, 0, {"SendUIdata 0"}, {}},
      {"the shot sensor saw it", 5, 1.f, true, false, 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    BossListener::heard().clear();
    fight({{"life", c.life}});
    // Drops the SetUIdata line from the start of the fight, leaving only what the hit itself
    // sends.
    BossListener::heard().clear();
    L4BossBulletCheck::Bullet = c.sensorSawIt;
    Entity& e = *bossEntity();
    L4Boss& b = *e.get<L4Boss>();
    // Set after fight(), whose frames would otherwise count towards the time since the last hit.
    b.time = c.since;
    b.a = c.broken;
    b.triggerBegin(touch("Bullet"));
    EXPECT_EQ(b.life, c.lifeAfter);
    EXPECT_EQ(barHeard(), c.bar);
    EXPECT_EQ(scoreHeard(), c.score);
    // A score line in the case stands for the break: the boss is destroyed and one wreck appears.
    // Without one, a lost life must show a hit effect and restart the time from 0.
    EXPECT_EQ(e.destroyed(), !c.score.empty());
    EXPECT_EQ(count("FBossWreck"), c.score.empty() ? 0 : 1);
    EXPECT_EQ(count("FBossHit"), c.lifeAfter < c.life && c.score.empty() ? 1 : 0);
    if (c.lifeAfter < c.life && c.score.empty()) {
      EXPECT_EQ(b.time, 0);
    }
  }
  // The last case leaves this flag up, and being static it would make the next test's boss ignore
  // shots.
  L4BossBulletCheck::Bullet = false;
}

TEST_F(L4BossTest, ItIgnoresWhatIsNotAShot) {
  fight({{"life", 3}});
  for (const char* tag : {"Player", "train", "Untagged"}) boss().triggerBegin(touch(tag));
  EXPECT_EQ(boss().life, 3);
  EXPECT_EQ(barHeard(), Lines{"SetUIdata 3"});
}

TEST_F(L4BossTest, OnTheGroundItFacesTheHeroAndRunsAtItsSpeedUnlessBackingOff) {
  struct Case {
    float heroX;
    bool back;
    float scaleX, vx;
  };
  // A hero at exactly the same x counts as being on the left. Backing off reverses the run but not
  // the facing: with the hero at 10 the scale is 1 and the velocity -7.
  const Case cases[] = {{-10, false, -1, -7}, {10, false, 1, 7}, {0, false, -1, -7}, {10, true, 1, -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hero at " << c.heroX << (c.back ? ", backing off" : ""));
    host.reset();
    fight();
    boss().Back = true;
    // 30 up keeps the hero clear of the boss's 3-unit box even when both share the same x.
    world().findAny("Hero")->transform().setPosition(Vec3{bossEntity()->transform().position().x + c.heroX, 30, 0});
    frames(1);
    EXPECT_EQ(bossEntity()->transform().localScale().x, c.scaleX);
    EXPECT_TRUE(boss().isGrounded);
    EXPECT_FALSE(boss().Back) << "the ground ends a back-off";
    boss().speed = 7;
    // Set after the frame, because a frame on the ground lowers Back; the step then has to use it
    // as it stands.
    boss().Back = c.back;
    step();
    EXPECT_NEAR(component<Rigidbody>("Machine").velocity().x, c.vx, 1e-3);
  }
}

// Raises the flags by hand for a single frame, so the boss's choice is tested without any sensor
// in the room.
TEST_F(L4BossTest, SensorsMakeItJumpAtTheHeroOrSpringBackUnlessAWallIsAhead) {
  struct Case {
    const char* name;
    bool player, wall, bullet, bullet2;
    bool jump, backJump;
  };
  const Case cases[] = {
      {"hero ahead", true, false, false, false, true, false},
      {"hero ahead, wall ahead", true, true, false, false, false, false},
      {"shot coming", false, false, true, false, false, true},
      {"hero too close", false, false, false, true, false, true},
      {"shot coming, wall ahead", false, true, true, false, false, false},
      {"hero ahead and a shot: the jump wins", true, false, true, false, true, false},
      {"nothing", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    fight();
    float y0 = bossEntity()->transform().position().y;
    L4BossPlayerCheck::Player = c.player;
    L4BossWallCheck::Wall = c.wall;
    L4BossBulletCheck::Bullet = c.bullet;
    L4BossBulletCheck::Bullet2 = c.bullet2;
    frames(1);
    // Lowered before time goes on, so the boss jumps once and the speed measured next comes from
    // one push.
    L4BossPlayerCheck::Player = L4BossWallCheck::Wall = L4BossBulletCheck::Bullet = L4BossBulletCheck::Bullet2 = false;
    EXPECT_EQ(anim().GetBool("Jump"), c.jump);
    EXPECT_EQ(anim().GetBool("BackJump"), c.backJump);
    EXPECT_EQ(boss().Back, c.backJump);
    step();
    // A force of 300 on a mass of 1 for one 0.02 s step: 6 units a second upwards.
    float vy = component<Rigidbody>("Machine").velocity().y;
    // The 0.3 leaves room for gravity within the step, about 9.81 * 0.02 = 0.2.
    if (c.jump || c.backJump) EXPECT_NEAR(vy, 6, 0.3f);
    else EXPECT_NEAR(vy, 0, 0.3f);
    if (c.jump || c.backJump) {
      seconds(0.3);
      EXPECT_GT(bossEntity()->transform().position().y, y0 + 0.5f) << "off the ground";
    }
  }
}

TEST_F(L4BossTest, AWallTurnsItOnTheGroundAndBouncesItOffLeftWhenBackingOffInTheAir) {
  struct Case {
    const char* name;
    bool grounded, back;
    float scaleAfter;
    bool jump, backJump;
    float vx;  ///< after the next step
  };
  // The boss starts with scale 1, so -1 means it turned. Backing off in the air, it keeps its
  // facing, swaps BackJump for Jump and is pushed left: 300 on a mass of 1 for 0.02 s gives -6.
  const Case cases[] = {
      {"on the ground", true, false, -1, false, false, 0},
      {"in the air, backing off", false, true, 1, true, false, -6},
      {"in the air, jumping", false, false, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    L4BossPlayerCheck::Player = L4BossWallCheck::Wall = L4BossBulletCheck::Bullet = false;
    room({machine({}, 20, 0)});  // high up with no gravity: never grounded
    frames(1);
    // These come after the frame, since a frame works out isGrounded anew and would undo the case.
    boss().isGrounded = c.grounded;
    boss().Back = c.back;
    anim().SetBool("BackJump", c.back);
    boss().contactBegin(touch("Wall"));
    EXPECT_EQ(bossEntity()->transform().localScale().x, c.scaleAfter);
    EXPECT_EQ(anim().GetBool("Jump"), c.jump);
    EXPECT_EQ(anim().GetBool("BackJump"), c.backJump);
    step();
    EXPECT_NEAR(component<Rigidbody>("Machine").velocity().x, c.vx, 0.05f);
  }
}

TEST_F(L4BossTest, TouchingTheHeroCostsItsAttackPoint) {
  struct Case {
    const char* tag;
    json fields;
    float hpAfter;
  };
  // The bar starts at 500: the default attack point takes 100, a wired 25 leaves 475, and a touch
  // by another enemy costs nothing.
  const Case cases[] = {{"Player", json::object(), 400}, {"Player", {{"attackPoint", 25}}, 475}, {"Enemy", json::object(), 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    host.reset();
    fight(c.fields);
    boss().contactBegin(touch(c.tag));
    EXPECT_FLOAT_EQ(hp(), c.hpAfter);
  }
}

TEST_F(L4BossTest, UnwiredItStillFindsTheHeroAndSurvivesItsBreak) {
  L4BossBulletCheck::Bullet = false;
  // The nulls remove the keys, so the boss runs with those references unset. Life 2 takes it
  // through both paths: the first shot is an ordinary hit, the second the break.
  json bare = machine({{"EneUI", nullptr}, {"Score", nullptr}, {"lifeScript", nullptr},
                       {"Break", nullptr}, {"explosion", nullptr}, {"explosion2", nullptr}, {"life", 2}});
  room({ground(), bare});
  world().findAny("Hero")->transform().setPosition(Vec3{30, 0.5f, 0});
  frames(2);
  EXPECT_EQ(bossEntity()->transform().localScale().x, 1) << "turned to the hero on its right";
  boss().contactBegin(touch("Player"));
  // Set anew before each shot, because an ordinary hit puts time back to 0 and the second shot
  // would come too soon.
  boss().time = 1;
  boss().triggerBegin(touch("Bullet"));
  boss().time = 1;
  boss().triggerBegin(touch("Bullet"));
  frames(1);
  EXPECT_EQ(bossEntity(), nullptr);
  EXPECT_TRUE(BossListener::heard().empty());
}

TEST_F(L4BossTest, EachSensorRaisesItsFlagForWhatItWatchesAndDropsIt50msLater) {
  struct Case {
    const char* name;
    const char* component;
    json fields;
    const char* tag;
    bool* flag;
  };
  // A null flag means that nothing may rise. The shot sensor and the close sensor are one
  // component: bullet set to false makes it watch for the hero and raise Bullet2 instead of
  // Bullet.
  const Case cases[] = {
      {"shot sensor, a shot", "L4BossBulletCheck", json::object(), "Bullet", &L4BossBulletCheck::Bullet},
      {"shot sensor, the hero", "L4BossBulletCheck", json::object(), "Player", nullptr},
      {"close sensor, the hero", "L4BossBulletCheck", {{"bullet", false}}, "Player", &L4BossBulletCheck::Bullet2},
      {"close sensor, the blinking hero", "L4BossBulletCheck", {{"bullet", false}}, "PlayerDamage",
       &L4BossBulletCheck::Bullet2},
      {"close sensor, a shot", "L4BossBulletCheck", {{"bullet", false}}, "Bullet", nullptr},
      {"hero sensor, the hero", "L4BossPlayerCheck", json::object(), "Player", &L4BossPlayerCheck::Player},
      {"hero sensor, the blinking hero", "L4BossPlayerCheck", json::object(), "PlayerDamage", &L4BossPlayerCheck::Player},
      {"hero sensor, a shot", "L4BossPlayerCheck", json::object(), "Bullet", nullptr},
      {"wall sensor, a wall", "L4BossWallCheck", json::object(), "Wall", &L4BossWallCheck::Wall},
      {"wall sensor, the ground", "L4BossWallCheck", json::object(), "Untagged", nullptr},
  };
  bool* flags[] = {&L4BossBulletCheck::Bullet, &L4BossBulletCheck::Bullet2, &L4BossPlayerCheck::Player,
                   &L4BossWallCheck::Wall};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    json sensor = {{"name", "Sensor"}, {"position", {10, 10}},
                   {"components",
                    {{{"type", "Rigidbody"}, {"fields", {{"bodyType", "kinematic"}}}},
                     {{"type", "BoxCollider"}, {"fields", {{"size", {2, 2}}, {"isTrigger", true}}}},
                     {{"type", c.component}, {"fields", c.fields}}}}};
    // It starts 20 units away and is moved in after the room is running, so the sensor sees it
    // enter. Without gravity it then stays inside, which shows that the flag drops by time and not
    // because the visitor left.
    json visitor = {{"name", "Visitor"}, {"tag", c.tag}, {"position", {30, 10}},
                    {"components",
                     {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}}}},
                      {{"type", "BoxCollider"}, {"fields", {{"size", {0.5, 0.5}}}}}}}};
    room({sensor, visitor});
    world().findAny("Visitor")->transform().setPosition(Vec3{10, 10, 0});
    step();
    // Compares addresses, so the expected flag must be up and the other three down; with a null
    // flag all four must be down.
    for (bool* f : flags) EXPECT_EQ(*f, f == c.flag);
    frames(2);  // 0.033 s
    for (bool* f : flags) EXPECT_EQ(*f, f == c.flag) << "still up";
    frames(2);  // 0.067 s
    for (bool* f : flags) EXPECT_FALSE(*f) << "down 0.05 s after it came in";
  }
}

TEST_F(L4BossTest, TheShotSensorsSwitchoffDropsBothOfItsFlags) {
  room({{{"name", "Sensor"}, {"components", {{{"type", "L4BossBulletCheck"}}}}}});
  // Raised by hand, because one sensor raises only one of the two, yet Switchoff has to lower
  // both.
  L4BossBulletCheck::Bullet = L4BossBulletCheck::Bullet2 = true;
  component<L4BossBulletCheck>("Sensor").Switchoff();
  EXPECT_FALSE(L4BossBulletCheck::Bullet || L4BossBulletCheck::Bullet2);
}

}  // namespace
}  // namespace zop::test
