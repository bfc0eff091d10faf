/*
 * Feeds the hero one input source after another (named buttons, mapped pad numbers, touches,
 * on-screen keys, a right Joy-Con, a demo script) and checks the shot, jump, dash or rumble that
 * follows. A test that picks a scheme or mapping stores it right after stage(), because the hero
 * reads it on its first frame, then lets the opening 0.2 s of ignored input pass. Results are read
 * from entities tagged "Bullet", the hero's fields, the static Player::YOKOBULLET and the host's
 * rumble records.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/frame/SaveKeys.h"
#include "game/player/ソフトウェアキーボードScript.h"
#include "tests/game/player/PlayerStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// The hero with a shot template of its own: a bare entity tagged "Bullet".
class PlayerActionsTest : public PlayerStage {
 protected:
  PlayerActionsTest() {
    std::filesystem::create_directories(temp.path() / "assets" / "templates");
    std::ofstream(temp.path() / "assets" / "templates" / "TestShot.json")
        << R"({"name": "TestShot", "tag": "Bullet"})";
  }
  // Sets bullet last, so other patches survive and TestShot is what the hero fires. It returns 0.3
  // s into the stage, too late for preferences read at the start; tests that store those call
  // stage() themselves.
  void shooter(json fields = json::object(), const std::vector<json>& extra = {}) {
    fields["bullet"] = "TestShot";
    ready(fields, extra);
  }
  std::vector<Entity*> shots() { return world().findAllWithTag("Bullet"); }
  // Costs two frames, about 0.033 s: one with the finger down and one after it lifts.
  void touch(float x) {
    input().setTouch(1, {x, 300}, true);
    frames(1);
    input().setTouch(1, {x, 300}, false);
    frames(1);
  }
  int rumbles(float low, float high, float amplitude, int ms) {
    int n = 0;
    for (auto& r : host->records().of("rumble"))
      if (r["low"] == low && r["high"] == high && std::abs(r["amplitude"].get<float>() - amplitude) < 1e-4 &&
          r["ms"] == ms)
        ++n;
    return n;
  }
};

// At 60 frames a second the refused press comes two frames after the first shot, and the accepted
// one about 0.15 s after it. A shot sets attackwaittime back to 0.
TEST_F(PlayerActionsTest, AShotLeavesAboveTheHeroOncePerCooldown) {
  shooter();
  tap("Attack");
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_NEAR(shots()[0]->transform().position().y, pos().y + 1.2f, 1e-4);
  EXPECT_EQ(hero().attackwaittime, 0);
  frames(1);
  tap("Attack");
  EXPECT_EQ(shots().size(), 1u) << "0.03 s later the shot is not ready";
  seconds(0.1);
  tap("Attack");
  EXPECT_EQ(shots().size(), 2u);
}

TEST_F(PlayerActionsTest, MappedPadButtonsJumpShootAndDash) {
  stage({{"bullet", "TestShot"}});
  // Stored before the first frame runs, since that is when the hero copies the mapped numbers.
  savekeys::setMapped(prefs(), savekeys::kMappedJump, 7);
  savekeys::setMapped(prefs(), savekeys::kMappedAttack, 6);
  savekeys::setMapped(prefs(), savekeys::kMappedDash, 9);
  seconds(0.3);
  tap("6");
  EXPECT_EQ(shots().size(), 1u);
  tap("7");
  EXPECT_FALSE(hero().isGrounded) << "jumped";
  land();
  hold("9");
  input().setAxis("Horizontal", 1);
  frames(3);
  EXPECT_EQ(Player::YOKOBULLET, 8) << "dash speed";
}

TEST_F(PlayerActionsTest, UnderAntiGravityShotsLeaveBelow) {
  // The zone spans y -2 to 6 and the ceiling's underside is at y 3, so a hero drawn upwards is
  // stopped while still inside the zone.
  json zone = box("Up", "antiGravity", "Water", {0, 2}, {6, 8}, true);
  json ceiling = box("Ceiling", "Untagged", "Ground", {0, 3.5f}, {400, 1}, false);
  shooter({{"YOKO", false}}, {zone, ceiling});
  ASSERT_TRUE(hero().反重力);
  tap("Attack");
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_NEAR(shots()[0]->transform().position().y, pos().y - 1.2f, 1e-4);
}

TEST_F(PlayerActionsTest, TouchesJumpOnTheRightAndShootOnTheLeft) {
  struct Case {
    const char* what;
    int dx;  // from the middle column
    bool shot, jumped;
  };
  // With ScreenWidth 1920 the touches land at 860, 1060 and 960; the exact middle belongs to
  // neither half.
  const Case cases[] = {{"left half", -100, true, false}, {"right half", 100, false, true}, {"middle", 0, false, false}};
  for (const Case& c : cases) {
    shooter();
    const float middle = static_cast<float>(hero().ScreenWidth / 2);
    touch(middle + static_cast<float>(c.dx));
    EXPECT_EQ(shots().size(), c.shot ? 1u : 0u) << c.what;
    // A jump restarts jumpwaittime, which then reads about 0.033 at most once touch() has run its
    // two frames.
    EXPECT_EQ(hero().jumpwaittime < 0.05f, c.jumped) << c.what;
    host.reset();
  }
}

// x = 100 lies in the left half, where a touch would shoot. First the jump timer, restarted by the
// tap, is still short of its 0.1 s; then the stored scheme is 1.
TEST_F(PlayerActionsTest, TouchShotsNeedTheJumpReadyAndSchemeZero) {
  shooter();
  tap("Jump");
  touch(100);
  EXPECT_TRUE(shots().empty()) << "just after a jump the touch does nothing";
  host.reset();

  stage({{"bullet", "TestShot"}});
  savekeys::setSoftKey(prefs(), 1);
  seconds(0.3);
  touch(100);
  EXPECT_TRUE(shots().empty()) << "touches belong to scheme 0";
}

TEST_F(PlayerActionsTest, OnScreenKeysDriveTheHeroInSchemeOneOnly) {
  for (int scheme : {0, 1}) {
    stage({{"bullet", "TestShot"}, {"YOKO", false}});
    savekeys::setSoftKey(prefs(), scheme);
    seconds(0.3);
    ソフトウェアキーボードScript::Attack = true;
    frames(1);
    ソフトウェアキーボードScript::Attack = false;
    EXPECT_EQ(shots().size(), scheme == 1 ? 1u : 0u) << scheme;
    ソフトウェアキーボードScript::Jump = true;
    frames(1);
    ソフトウェアキーボードScript::Jump = false;
    EXPECT_EQ(hero().isGrounded, scheme != 1) << scheme;
    land();
    ソフトウェアキーボードScript::Move = -0.25f;
    frames(3);
    // Slider -0.25 doubles to -0.5, and walking speed 5 makes that -2.5.
    EXPECT_NEAR(Player::YOKOBULLET, scheme == 1 ? -0.5f * 5 : 0, 1e-4) << scheme << ": twice the slider";
    input().setAxis("Horizontal", 1);
    frames(3);
    EXPECT_NEAR(Player::YOKOBULLET, 5, 1e-4) << scheme << ": the axis wins";
    host.reset();
  }
}

// Five frames, 0.083 s, stay inside the 0.2 s. Rumbles are checked too, so a press that shakes the
// Joy-Con without acting also fails.
TEST_F(PlayerActionsTest, TheFirstFifthOfASecondIgnoresTouchesAndJoyCon) {
  stage({{"bullet", "TestShot"}});
  savekeys::setSoftKey(prefs(), 2);
  input().joyCons().connect(5, JoyConSide::Right);
  frames(1);
  input().setTouch(1, {100, 300}, true);
  input().joyCons().setButton(5, JoyConButton::Shoulder2, true);
  input().joyCons().setButton(5, JoyConButton::DpadUp, true);
  frames(1);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_TRUE(shots().empty());
  EXPECT_EQ(rumbles(200, 300, 0.4f, 30), 0);
  EXPECT_EQ(rumbles(300, 500, 0.6f, 50), 0);
  frames(3);
  EXPECT_TRUE(hero().isGrounded) << "no jump";
}

// A true last argument to DemoMove takes control from the player and freezes the hero; Scroll with
// an axis on lifts the freeze. A false one hands control back and restores the layer.
TEST_F(PlayerActionsTest, DemoMovementWaitsForAScrollThenFollowsTheScript) {
  shooter({{"YOKO", false}});
  hero().DemoMove(1, false, false, true);
  EXPECT_TRUE(hero().stop);
  EXPECT_TRUE(hero().DEMO);
  EXPECT_EQ(layer(), "PlayerDamage");
  frames(6);
  EXPECT_NEAR(body().velocity().x, 0, 1e-4) << "frozen until something clears stop";

  hero().Scroll(false, true);
  // Points against the script's direction of 1, so a speed of 5 has to come from the script.
  input().setAxis("Horizontal", -1);
  tap("Attack");
  frames(3);
  EXPECT_EQ(Player::YOKOBULLET, 5) << "walks by the script's key, not the axis";
  EXPECT_TRUE(shots().empty()) << "player input is ignored";

  hero().DemoMove(1, true, true, true);
  hero().Scroll(false, true);
  frames(2);
  EXPECT_EQ(Player::YOKOBULLET, 8) << "dash speed on request";
  EXPECT_FALSE(hero().DEMOjumpkey) << "the jump request is used once";
  EXPECT_FALSE(hero().isGrounded);

  hero().DemoMove(0, false, false, false);
  EXPECT_FALSE(hero().stop);
  EXPECT_EQ(layer(), "Player");
}

TEST_F(PlayerActionsTest, RightJoyConJumpsShootsSteersAndRumbles) {
  stage({{"bullet", "TestShot"}, {"YOKO", false}});
  savekeys::setSoftKey(prefs(), 2);
  savekeys::setGyro(prefs(), 1);
  // The left one comes first, so simply taking the first Joy-Con would yield 4 and fail.
  input().joyCons().connect(4, JoyConSide::Left);
  input().joyCons().connect(5, JoyConSide::Right);
  seconds(0.3);
  EXPECT_EQ(hero().joyconR, 5) << "the first one that is not a left one";

  input().joyCons().setButton(5, JoyConButton::Shoulder2, true);
  frames(1);
  input().joyCons().setButton(5, JoyConButton::Shoulder2, false);
  EXPECT_EQ(shots().size(), 1u);
  EXPECT_EQ(rumbles(200, 300, 0.4f, 30), 1);

  frames(8);
  input().joyCons().setButton(5, JoyConButton::DpadUp, true);
  frames(1);
  input().joyCons().setButton(5, JoyConButton::DpadUp, false);
  EXPECT_EQ(rumbles(300, 500, 0.6f, 50), 1);
  frames(6);
  EXPECT_FALSE(hero().isGrounded);
  EXPECT_GE(rumbles(100, 200, 0.5f, 50), 1) << "leaving the ground";
  land();
  EXPECT_GE(rumbles(100, 200, 0.5f, 50), 2) << "and landing";

  input().joyCons().setAccelerometer(5, {0, 0.3f, 1});
  frames(3);
  // Tilt 0.3 times -3 is -0.9, and walking speed 5 makes it -4.5.
  EXPECT_NEAR(Player::YOKOBULLET, -0.9f * 5, 1e-4) << "tilted up goes left";
  EXPECT_EQ(hero().acceleration, (Vec3{0, 0.3f, 1}));
}

TEST_F(PlayerActionsTest, JoyConSchemeWithoutARightJoyConKeepsKeysWorking) {
  stage({{"bullet", "TestShot"}});
  savekeys::setSoftKey(prefs(), 2);
  input().joyCons().connect(4, JoyConSide::Left);
  seconds(0.3);
  EXPECT_EQ(hero().joyconR, -1);
  tap("Attack");
  EXPECT_EQ(shots().size(), 1u);
  EXPECT_TRUE(host->records().of("rumble").empty());
}

}  // namespace
}  // namespace zop::test
