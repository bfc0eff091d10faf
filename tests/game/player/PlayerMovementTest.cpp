/*
 * Checks how input becomes motion of the hero, from the choice of one control source to the
 * velocity, jump and ground state that follow. PlayerControl::choose is tested alone on plain
 * inputs; the other tests run a stage, set axes, buttons or tilt, advance frames, and read the
 * body, the animator and Player's fields. Values that the hero's start code reads must be set
 * after the stage is loaded and before its first frame. Input counts only after 0.2 s, so tests of
 * motion begin with ready() or wait. Stage tests that loop over a table drop the host after each
 * row, so held keys and positions do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/player/PlayerControl.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

class PlayerMovementTest : public PlayerStage {};

TEST_F(PlayerMovementTest, StartFacesRightReadsTheStoredControlsAndResetsCameraSteps) {
  scene("Boot");
  start("Boot");
  savekeys::setMapped(prefs(), savekeys::kMappedJump, 3);
  savekeys::setMapped(prefs(), savekeys::kMappedAttack, 4);
  savekeys::setMapped(prefs(), savekeys::kMappedDash, 5);
  savekeys::setSoftKey(prefs(), 1);
  host.reset();  // the next run reads what this one stored
  stage({}, {}, "Stage2");
  // Both are static and start non-zero here, so the zeros below can only come from the hero's
  // start in the first frame.
  Player::YOKOCHECK = 4;
  Player::TATECHECK = 4;
  frames(1);
  EXPECT_EQ(heroEntity().transform().localScale(), (Vec2{-1, 1}));
  EXPECT_EQ(Player::YOKOCHECK, 0);
  EXPECT_EQ(Player::TATECHECK, 0);
  EXPECT_EQ(hero().NowKeyMode, 1);
  EXPECT_EQ(hero().buttonNumberA, 3);
  EXPECT_EQ(hero().buttonNumberB, 4);
  EXPECT_EQ(hero().buttonNumberC, 5);
  EXPECT_EQ(hero().ScreenWidth, 1920);
}

TEST_F(PlayerMovementTest, DebugBuildRaisesTheTuningValues) {
  stage({{"walkspeed", 3}});
  // Set before the first frame because the tuning values are replaced during start, after the
  // scene's walkspeed of 3 has been loaded.
  OS::deb = true;
  frames(1);
  const Player& p = hero();
  EXPECT_EQ(p.walkspeed, 10) << "the debug values replace even the scene's";
  EXPECT_EQ(p.dashspeed, 24);
  EXPECT_EQ(p.speed, 24);
  EXPECT_EQ(p.swimspeed, 8);
  EXPECT_EQ(p.fastswimspeed, 20);
  EXPECT_EQ(p.jumpPower, 1000);
  EXPECT_EQ(p.swimPower, 700);
}

// The control value from each source; the axis beats every analogue source once it reads anything.
TEST(PlayerControlTest, FirstApplicableSourceGivesValueAndDirection) {
  struct Case {
    const char* what;
    PlayerControlInputs in;
    // Tilt counts five times, the slider twice and the joycon three times with its sign turned;
    // the analogue results are then limited to 1.8 either way. Joycon -0.5 with gyro 2 gives 3.0,
    // cut to 1.8.
    float m;
    // Direction has a dead band of its own: a tilt of 0.04 still yields m = 0.2 but direction 0,
    // so a small value does not count as facing either way.
    int d;
    // True when an analogue source was chosen. Its value then scales the walking speed even while
    // Dash is held, whereas axis and demo keys leave this false.
    bool base;
  };
  const Case cases[] = {
      {"axis right", {.axis = 1}, 1, 1, false},
      {"axis left", {.axis = -1}, -1, -1, false},
      {"no input", {}, 0, 0, false},
      {"tilt on a phone", {.android = true, .tiltX = 0.2f}, 1.0f, 1, true},
      {"tilt times sensitivity", {.android = true, .tiltX = 0.1f, .gyro = 2}, 1.0f, 1, true},
      {"full tilt is clamped", {.android = true, .tiltX = -0.9f}, -1.8f, -1, true},
      {"tilt inside the dead band", {.android = true, .tiltX = 0.04f}, 0.2f, 0, true},
      {"axis beats tilt", {.android = true, .axis = -1, .tiltX = 0.5f}, -1, -1, false},
      {"tilt is off without a phone build", {.tiltX = 0.5f}, 0, 0, false},
      {"slider doubles", {.keyMode = 1, .slider = 0.5f}, 1, 1, true},
      {"slider clamps", {.keyMode = 1, .slider = -1}, -1.8f, -1, true},
      {"axis beats slider", {.keyMode = 1, .axis = 1, .slider = -1}, 1, 1, false},
      {"joycon tilted up goes left", {.keyMode = 2, .joyconY = 0.3f}, -0.9f, -1, true},
      {"joycon tilted down goes right", {.keyMode = 2, .joyconY = -0.3f}, 0.9f, 1, true},
      {"joycon tilt times sensitivity before the clamp", {.keyMode = 2, .joyconY = -0.5f, .gyro = 2}, 1.8f, 1, true},
      {"demo takes the script's key", {.keyMode = 1, .demo = true, .axis = 1, .slider = 1, .demoKey = -1}, -1, -1,
       false},
  };
  for (const Case& c : cases) {
    PlayerControl ctl = PlayerControl::choose(c.in);
    EXPECT_NEAR(ctl.m, c.m, 1e-5) << c.what;
    EXPECT_EQ(ctl.direction(), c.d) << c.what;
    EXPECT_EQ(ctl.baseSpeed, c.base) << c.what;
  }
}

TEST_F(PlayerMovementTest, SpeedFollowsWalkDashAndWater) {
  struct Case {
    const char* what;
    float axis;
    bool dash;
    bool water;
    float vx;
  };
  const Case cases[] = {
      {"walk right", 1, false, false, 5},   {"walk left", -1, false, false, -5},
      {"dash right", 1, true, false, 8},    {"swim", 1, false, true, 4},
      {"fast swim", -1, true, true, -6},
  };
  for (const Case& c : cases) {
    // YOKO is off so that the camera does not follow while the hero moves.
    ready({{"WATER", c.water}, {"YOKO", false}});
    input().setAxis("Horizontal", c.axis);
    if (c.dash) hold("Dash");
    frames(3);
    // YOKOBULLET holds the commanded speed and is compared tightly; the body's own velocity gets a
    // tolerance of 0.1 because drag acts on it in water.
    EXPECT_NEAR(Player::YOKOBULLET, c.vx, 1e-4) << c.what;
    EXPECT_NEAR(body().velocity().x, c.vx, 0.1f) << c.what << ": less the water's drag";
    // Scale x is the reverse of the direction: -1 faces right, 1 faces left.
    EXPECT_EQ(heroEntity().transform().localScale().x, -c.axis) << c.what << ": faces its way";
    EXPECT_TRUE(anim().GetBool("Walk")) << c.what;
    EXPECT_EQ(anim().GetBool("Dash"), c.dash) << c.what;
    host.reset();
  }
}

// The hero as the game makes it: its template's floor friction stops it when the keys are let
// go, and takes nothing off the speed the keys give while they are held.
TEST_F(PlayerMovementTest, TheHerosOwnBodyRunsAtItsSpeedsOnTheGroundAsInTheAir) {
  struct Case {
    const char* what;
    float axis;
    bool dash;
    bool air;
    float vx;
  };
  const Case cases[] = {
      {"walk right on the ground", 1, false, false, 5}, {"walk left on the ground", -1, false, false, -5},
      {"dash right on the ground", 1, true, false, 8},  {"dash left on the ground", -1, true, false, -8},
      {"walk right in the air", 1, false, true, 5},     {"walk left in the air", -1, false, true, -5},
      {"dash right in the air", 1, true, true, 8},      {"dash left in the air", -1, true, true, -8},
  };
  for (const Case& c : cases) {
    const json entities = {
        {{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}},
         {"components", {{{"type", "Camera"}}}}},
        {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1}}}}}}}},
        {{"template", "Hero"}, {"position", {0, c.air ? 30 : 0}},
         {"overrides", {{"Player.mainCamera", {{"entity", "cam"}}}}}}};
    scene("Flat", entities.dump());
    start("Flat");
    seconds(0.3);
    input().setAxis("Horizontal", c.axis);
    if (c.dash) hold("Dash");
    // These steps let the hero reach its speed before the start point of the measurement is taken.
    for (int i = 0; i < 5; ++i) step();
    const float x0 = pos().x;
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(hero().isGrounded, !c.air) << c.what;
    EXPECT_NEAR(body().velocity().x, c.vx, 1e-3) << c.what;
    // Twenty steps of 0.02 s are 0.4 s, so walking must cover 2 units. Distance is checked besides
    // velocity because friction applied within a step could shorten the path while the velocity
    // read afterwards still looks right.
    EXPECT_NEAR((pos().x - x0) / (20 * 0.02f), c.vx, 1e-3) << c.what << ": distance over time";
    input().setAxis("Horizontal", 0);
    for (int i = 0; i < 20; ++i) step();
    // In the air there is no floor friction to stop the hero, so this holds for the grounded rows
    // only.
    if (!c.air) {
      EXPECT_EQ(body().velocity().x, 0) << c.what << ": stops when the key is let go";
    }
    host.reset();
  }
}

TEST_F(PlayerMovementTest, StrongTiltShowsTheDashButKeepsItsOwnSpeed) {
  ready();
  OS::And = true;
  // A tilt of 0.5 gives 2.5, limited to 1.8, and 1.8 times the walking speed of 5 is 9. That is
  // already faster than the dash speed of 8.
  input().setAcceleration({0.5f, 0, 0});
  frames(3);
  EXPECT_NEAR(body().velocity().x, 1.8f * 5, 1e-4);
  EXPECT_TRUE(anim().GetBool("Dash"));
  hold("Dash");
  frames(3);
  EXPECT_NEAR(Player::YOKOBULLET, 1.8f * 5, 1e-4) << "the dash button raises the speed only with the axis";
  release("Dash");
  input().setAxis("Horizontal", -1);
  frames(3);
  EXPECT_NEAR(body().velocity().x, -5, 1e-4) << "the keyboard axis wins over the tilt";
}

TEST_F(PlayerMovementTest, WithoutInputTheHorizontalVelocityIsLeftToPhysics) {
  ready();
  // Control code that wrote a velocity of 0 when no key is pressed would stop the hero at once,
  // and with it any push from outside.
  body().setVelocity({3, 0});
  frames(1);
  EXPECT_GT(body().velocity().x, 2.5f) << "only friction slows it";
  EXPECT_FALSE(anim().GetBool("Walk"));
}

TEST_F(PlayerMovementTest, TheFirstFifthOfASecondIgnoresInput) {
  stage();
  hold("Jump");
  input().setAxis("Horizontal", 1);
  // Six frames are 0.1 s, half of the time in which DEMO blocks input.
  frames(6);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_NEAR(body().velocity().x, 0, 1e-4);
  EXPECT_LT(pos().y, 0.05f) << "no jump";
  release("Jump");
  // The axis is still held from before, so the hero starts walking without a new press once DEMO
  // has ended.
  seconds(0.2);
  EXPECT_FALSE(hero().DEMO);
  EXPECT_NEAR(body().velocity().x, 5, 1e-4);
}

TEST_F(PlayerMovementTest, TheHeroStaysInsideTheCameraView) {
  ready({{"YOKO", false}});
  Camera& cam = component<Camera>("Main Camera");
  Vec2 min, max;
  // Read once and used for both edges, which works because YOKO is off and the view stays where it
  // is.
  cam.viewRect(min, max);
  input().setAxis("Horizontal", -1);
  seconds(4);
  // The tolerance is a little more than one step of walking, 5 * 0.02 = 0.1, since physics can
  // carry the hero that far before it is put back.
  EXPECT_NEAR(pos().x, min.x + 0.2f, 0.11f) << "held 0.2 inside the left edge";
  input().setAxis("Horizontal", 1);
  seconds(7);
  EXPECT_NEAR(pos().x, max.x, 0.11f) << "held at the right edge";
  EXPECT_EQ(pos().z, 0);
}

TEST_F(PlayerMovementTest, JumpAddsPowerTimesStepOverMass) {
  ready();
  ASSERT_TRUE(hero().isGrounded);
  tap("Jump");
  // The frame's steps come before its update: the force acts on the next step.
  step();
  // Power over mass comes to 700, and 700 * 0.02 = 14. The same step also applies gravity of about
  // 0.49, which leaves about 13.51.
  EXPECT_NEAR(body().velocity().y, 14 - 9.81f * 2.5f * 0.02f, 0.05f);
  EXPECT_FALSE(anim().GetBool("Walk"));
  EXPECT_NEAR(hero().復活y, 0, 0.05f) << "the height of the last jump";
}

TEST_F(PlayerMovementTest, JumpNeedsGroundWaterOrWaterjumpAndTheCooldown) {
  ready();
  tap("Jump");
  // Together with the frame of the tap this is more than the 0.1 s cooldown, so the next press is
  // refused for lack of ground and not because it came too early.
  frames(6);
  ASSERT_FALSE(hero().isGrounded);
  float vy = body().velocity().y;
  tap("Jump");
  frames(1);
  EXPECT_LT(body().velocity().y, vy) << "no second jump in the air";
  land();

  hero().waterjump = true;
  tap("Jump");
  frames(6);
  EXPECT_FALSE(hero().waterjump) << "a jump uses it up";
  hero().waterjump = true;
  // A fall of 0.2 is slower than the 0.4 that clears waterjump, and far from the 13 that proves a
  // jump.
  body().setVelocity({0, -0.2f});
  tap("Jump");
  step();
  EXPECT_GT(body().velocity().y, 13) << "waterjump allows one jump in the air";
  land();

  // Two presses 0.05 s apart: the cooldown of 0.1 s lets one through.
  tap("Jump");
  frames(2);
  // Set again so that a jump in the air would be allowed; if the flag survives the press, the
  // cooldown alone refused it.
  hero().waterjump = true;
  tap("Jump");
  EXPECT_TRUE(hero().waterjump) << "the second press found the jump not ready";
  EXPECT_NEAR(hero().jumpwaittime, 0.05f, 0.001f);
}

TEST_F(PlayerMovementTest, AJumpStopsAFallButAddsToARise) {
  struct Case {
    const char* what;
    bool grounded;
    float vy;
    float after;  // vertical velocity after the jump's step
  };
  // Speed lost to gravity in one step, about 0.49. On the ground a fall of 3 is cancelled first
  // and gives 13.51, while a rise of 2 is kept and gives 15.51; in the air the rise of 2 is
  // dropped.
  const float g = 9.81f * 2.5f * 0.02f;
  const Case cases[] = {
      {"falling on the ground", true, -3, 14 - g},
      {"barely falling", true, -0.04f, -0.04f + 14 - g},
      {"rising on the ground", true, 2, 2 + 14 - g},
      {"in the air (waterjump)", false, 2, 14 - g},
  };
  for (const Case& c : cases) {
    ready();
    place({0, 6});
    body().setVelocity({0, c.vy});
    // Forced by hand while the hero hangs at y = 6. No frame may run between this and the call, or
    // the ground check would overwrite it.
    hero().isGrounded = c.grounded;
    world().call(hero(), "Jump");
    step();
    EXPECT_NEAR(body().velocity().y, c.after, 0.01f) << c.what;
    host.reset();
  }
}

TEST_F(PlayerMovementTest, FallingFasterThanPointFourClearsWaterjump) {
  ready({{"waterjump", true}});
  EXPECT_TRUE(hero().waterjump);
  place({0, 6});
  // In 0.25 s the hero falls less than one unit from y = 6 but reaches about 6 units per second,
  // so the flag is cleared by falling and not by landing.
  frames(15);
  EXPECT_FALSE(hero().waterjump);
}

TEST_F(PlayerMovementTest, GroundCheckCastsAgainstGroundLayerOnly) {
  ready();
  EXPECT_TRUE(hero().isGrounded);
  EXPECT_TRUE(anim().GetBool("inGround"));
  place({0, 3});
  // isGrounded keeps its old value after the move until a frame runs the cast again.
  frames(1);
  EXPECT_FALSE(hero().isGrounded) << "1.15 units of cast do not reach ground 3 below";
  host.reset();
  // A merge patch replaces an array as a whole, so the mask holds Block alone and no longer
  // Ground.
  ready({{"groundLayer", {"Block"}}});
  EXPECT_FALSE(hero().isGrounded) << "the ground is not on a layer of the mask";
}

TEST_F(PlayerMovementTest, TheHeroNeverTilts) {
  ready();
  // The body's fixedRotation only keeps physics from turning it; a rotation written straight to
  // the transform has to be undone by the hero's own frame.
  heroEntity().transform().setRotation(30);
  frames(1);
  EXPECT_EQ(heroEntity().transform().rotation(), 0);
}

}  // namespace
}  // namespace zop::test
