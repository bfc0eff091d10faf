/*
 * Fires the real bullet template and checks its launch, lifetime, hits and behaviour in
 * anti-gravity. Most tests use a bare tagged entity as the hero, and the shot takes its direction
 * from that entity's scale and its extra speed from two static fields of `Player`. One test uses a
 * real hero with input to show that it publishes those fields correctly. `launch` reads the speed
 * before gravity can act, while the other tests let time run.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/player/BulletScript.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

// The real shot template, fired from a stand-in hero whose facing and uprightness are its scale.
class ShotTest : public GameFixture {
 protected:
  // `extra` is pasted in after the hero inside the JSON array, so it must begin with a comma. The
  // hero's x scale of -1 means facing right.
  void stage(const std::string& extra = "") {
    scene("Stage", R"([{"name":"Hero","tag":"Player","scale":[-1,1]})" + extra + "]");
    start("Stage");
  }
  Entity* fire(Vec2 at = {0, 0}) {
    EntityRef shot(world().spawn("bullet", Vec3(at, 0)));
    return shot.get();
  }
  /// Runs the shot's start with physics paused, so its launch velocity is read untouched.
  Vec2 launch(Entity* shot) {
    world().time().setTimeScale(0);
    frames(1);
    world().time().setTimeScale(1);
    return shot->get<Rigidbody>()->velocity();
  }
};

struct LaunchCase {
  const char* name;
  Vec2 heroScale;
  float yoko, tate;  // the hero's velocity as it publishes it
  Vec2 velocity;
};

class ShotLaunchTest : public ShotTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ShotLaunchTest, AddsTheThrowToTheHerosVelocity) {
  const auto& c = GetParam();
  stage();
  world().findWithTag("Player")->transform().setLocalScale(c.heroScale);
  // The shot reads these statics when it starts, so they have to be set before the frame that
  // `launch` runs.
  Player::YOKOBULLET = c.yoko;
  Player::TATEBULLET = c.tate;
  Entity* shot = fire();
  ASSERT_NE(shot, nullptr);
  Vec2 v = launch(shot);
  EXPECT_NEAR(v.x, c.velocity.x, 1e-4);
  EXPECT_NEAR(v.y, c.velocity.y, 1e-4);
  EXPECT_EQ(shot->transform().localScale().x, c.heroScale.x) << "faces the way the hero faces";
  // The shot finds its hero by the Player tag, and must hold that same entity.
  EXPECT_EQ(shot->get<BulletScript>()->player.get(), world().findWithTag("Player"));
}

// The throw is 11 sideways and 27 up, plus the hero's motion. Dashing right at 8 gives 11 + 8 =
// 19. A positive `tate` counts 1.2 times, so 10 gives 27 + 12 = 39, while a negative one adds
// nothing. With y scale -1 the finished vertical speed changes sign, hence -39.
INSTANTIATE_TEST_SUITE_P(
    ShotLaunches, ShotLaunchTest,
    ::testing::Values(LaunchCase{"StandingRight", {-1, 1}, 0, 0, {11, 27}},
                      LaunchCase{"StandingLeft", {1, 1}, 0, 0, {-11, 27}},
                      LaunchCase{"DashingRight", {-1, 1}, 8, 0, {19, 27}},
                      LaunchCase{"RunningLeftFiringLeft", {1, 1}, -8, 0, {-19, 27}},
                      LaunchCase{"TopOfJump", {-1, 1}, 0, 0.01f, {11, 27.012f}},
                      LaunchCase{"Rising", {-1, 1}, 0, 10, {11, 39}},
                      LaunchCase{"Falling", {-1, 1}, 0, -6, {11, 27}},
                      LaunchCase{"AntiGravity", {-1, -1}, 0, -6, {11, -27}},
                      LaunchCase{"AntiGravityRisingCounts", {-1, -1}, 0, 10, {11, -39}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotTest, WithoutAHeroLeavesFacingLeft) {
  // This scene has no entity tagged Player, so the shot has neither a facing to copy nor a
  // velocity to add: it must still launch, at 11 to the left.
  scene("Stage");
  start("Stage");
  Entity* shot = fire();
  Vec2 v = launch(shot);
  EXPECT_FLOAT_EQ(v.x, -11);
  EXPECT_FLOAT_EQ(v.y, 27);
}

TEST_F(ShotTest, IsGoneTwoSecondsAfterLaunch) {
  stage();
  // An `EntityRef` turns false once its entity is gone, which a raw pointer could not show. The
  // checks at 1.95 s and 2.05 s bracket the two seconds.
  EntityRef shot(fire());
  seconds(1.95);
  EXPECT_TRUE(shot) << "still flying";
  seconds(0.1);
  EXPECT_FALSE(shot);
}

TEST_F(ShotTest, TemplateIsATaggedFallingTrigger) {
  stage();
  Entity* shot = fire();
  frames(1);
  EXPECT_EQ(shot->tag(), "Bullet");
  EXPECT_FLOAT_EQ(shot->get<Rigidbody>()->gravityScale(), BulletScript::kGravity);
  // Read after the first frame, so the launch speed is already set and a later drop can come from
  // gravity alone.
  float before = shot->get<Rigidbody>()->velocity().y;
  frames(3);
  EXPECT_LT(shot->get<Rigidbody>()->velocity().y, before) << "falls under its gravity";
}

TEST_F(ShotTest, HeroDashingRightThrowsItAtNineteen) {
  // Gravity scale 0 keeps the hero from falling, since this stage has no floor.
  scene("Stage", R"([{"name":"Hero","tag":"Player","layer":"Player",
    "components":[{"type":"Rigidbody","fields":{"gravityScale":0}},{"type":"BoxCollider"},
                  {"type":"Player","fields":{"bullet":"bullet"}}]}])");
  start("Stage");
  seconds(0.3);  // past the hero's start-up lock
  host->input().setAxis("Horizontal", 1);
  host->input().setButton("Dash", true);
  seconds(0.1);
  host->input().setButton("Attack", true);
  // The press lasts one frame, and a second frame follows so that the new shot has started before
  // its velocity is read.
  frames(1);
  host->input().setButton("Attack", false);
  frames(1);
  Entity* shot = world().findWithTag("Bullet");
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->get<Rigidbody>()->velocity().x, 19, 1e-3);
  // Shots leave 1.2 above the hero's origin. The tolerance is wide because the shot is already
  // moving: one 0.02 s step at 27 covers 0.54.
  EXPECT_NEAR(shot->transform().position().y, world().findWithTag("Player")->transform().position().y + 1.2f, 0.6f);
}

struct TargetCase {
  const char* tag;
  bool removes;
};

class ShotTargetTest : public ShotTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ShotTargetTest, OnlyAnEnemyTakesTheShotAway) {
  // The target is 4 by 40 around the origin, so the shot overlaps it from the start and is still
  // inside four frames later. All the cases share the Enemy layer, which leaves the tag to decide:
  // even a boss tag does not remove the shot.
  stage(std::string(R"(,{"name":"Target","tag":")") + GetParam().tag +
        R"(","layer":"Enemy","components":[{"type":"BoxCollider","fields":{"size":[4,40]}}]})");
  EntityRef shot(fire());
  frames(4);
  EXPECT_EQ(!shot, GetParam().removes);
}

INSTANTIATE_TEST_SUITE_P(ShotTargets, ShotTargetTest,
                         ::testing::Values(TargetCase{"Enemy", true}, TargetCase{"BOSS3", false},
                                           TargetCase{"Wall", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ShotTest, AntiGravityZonesTurnItOverUntilTheLastIsLeft) {
  // Two overlapping zones: A spans x -1..1, B spans x -1..3, both far taller than the flight.
  stage(R"(,{"name":"A","tag":"antiGravity","layer":"Water","position":[0,0],
             "components":[{"type":"BoxCollider","fields":{"size":[2,400],"isTrigger":true}}]},
           {"name":"B","tag":"antiGravity","layer":"Water","position":[1,0],
             "components":[{"type":"BoxCollider","fields":{"size":[4,400],"isTrigger":true}}]})");
  Entity* shot = fire();
  auto& s = *shot->get<BulletScript>();
  auto& body = *shot->get<Rigidbody>();
  // Flying right at 11, the shot is around x 0.55 after three frames, still short of A's edge at
  // 1, so both zones count.
  frames(3);
  EXPECT_TRUE(s.反重力);
  EXPECT_EQ(s.触れている反重力の数, 2);
  EXPECT_FLOAT_EQ(body.gravityScale(), -BulletScript::kGravity);
  EXPECT_EQ(shot->transform().localScale(), Vec2(-1, -1));
  float vy = body.velocity().y;
  frames(3);
  EXPECT_GT(body.velocity().y, vy) << "falls upward";

  // x 2.5 is past A's edge at 1 and short of B's at 3, so one zone remains and the shot must not
  // turn back yet.
  shot->transform().setPosition(Vec2{2.5f, 0});
  frames(3);
  EXPECT_TRUE(s.反重力) << "still inside B";
  EXPECT_EQ(s.触れている反重力の数, 1);

  shot->transform().setPosition(Vec2{20, 0});
  frames(3);
  EXPECT_FALSE(s.反重力);
  EXPECT_EQ(s.触れている反重力の数, 0);
  EXPECT_FLOAT_EQ(body.gravityScale(), BulletScript::kGravity);
  // The y scale returns to 1 while the x scale keeps the facing of -1 it had at launch.
  EXPECT_EQ(shot->transform().localScale(), Vec2(-1, 1));
}

}  // namespace
}  // namespace zop::test
