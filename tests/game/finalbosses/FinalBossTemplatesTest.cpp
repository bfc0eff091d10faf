// The final bosses as a stage's map places and wires them: art, animations, sounds, sensors,
// shots and break effects all load, and both fights play through to their endings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/L4Boss.h"
#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "tests/game/bosses/BossStage.h"
#include "tests/support/BossMap.h"

namespace zop::test {
namespace {

// Writes a one-boss map into the test's temporary assets folder, loads it as a room with a wide
// floor, and plays the fight with real shots and real time until the ending has run. Each test
// calls placeOnMap() before room(), because room() is given the name of the map. Timing then
// decides each outcome: hits are spaced so that the boss accepts them, and short-lived flags are
// watched frame by frame. Results are read from the bar and score messages and from counts of
// entities by name.
class FinalBossTemplatesTest : public BossStage {
 protected:
  void placeOnMap(const char* templ, const char* script, Vec2 at, int life) {
    writeBossMap(temp.path() / "assets", templ, script, at, life, 60);
  }
  static json ground() {
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0, where the machine's feet
    // are placed.
    return {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1}}}}}}}};
  }
  // One physics step lets the shot make contact; the shots are then removed so that none is left
  // to strike again in a later wait.
  void hit(Vec2 at) {
    shoot(at);
    step();
    clearShots();
  }
  Entity& hero() { return *world().findAny("Hero"); }
};

TEST_F(FinalBossTemplatesTest, TheMachineChasesJumpsBreaksAndItsWreckCallsTheDragon) {
  placeOnMap("L4BossMachine", "L4Boss", {0, 0}, 2);
  room({ground()}, "Bosses.tmj");
  EXPECT_EQ(barHeard(), Lines{"SetUIdata 2"});
  Entity& boss = *world().findAny("L4BossMachine");
  hero().transform().setPosition(Vec3{12, 0.5f, 0});
  seconds(0.3);
  EXPECT_EQ(boss.transform().localScale().x, 1) << "facing the hero";
  EXPECT_GT(boss.transform().position().x, 0.5f) << "running at him";

  // The hero steps in front of it: it jumps.
  float x = boss.transform().position().x;
  // The hero stands 5 ahead on the side the machine already faces, so it meets him without having
  // to turn first.
  hero().transform().setPosition(Vec3{x + 5, 1, 0});
  float top = 0;
  // Thirty frames are half a second; the highest point is kept because the machine may be on its
  // way down by the last frame.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    top = std::max(top, boss.transform().position().y);
  }
  EXPECT_GT(top, 1.5f) << "a real jump";
  // With the hero 40 behind, nothing ahead asks for another jump, and 1.5 s lets the machine come
  // down before it is shot at.
  hero().transform().setPosition(Vec3{x - 40, 0.5f, 0});
  seconds(1.5);

  // The position is read again because the machine keeps moving, and a time of 1 puts the last hit
  // far enough back for this one to count.
  Vec3 p = boss.transform().position();
  (*boss.get<L4Boss>()).time = 1;
  hit({p.x, p.y + 1.5f});
  EXPECT_EQ((*boss.get<L4Boss>()).life, 1);
  EXPECT_EQ(count("EnemyHit"), 1);
  // Life is now 1, so the next shot has to be the break, which needs a longer gap than an ordinary
  // hit; 0.2 s covers it.
  seconds(0.2);
  p = boss.transform().position();
  hit({p.x, p.y + 1.5f});
  EXPECT_EQ(world().findAny("L4BossMachine"), nullptr);
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 30000"});
  ASSERT_EQ(count("L4BossWreck"), 1);

  bool flagSeen = false;
  // The flag is up for only about 0.1 s, so each frame is checked, for at most 12 s; one look
  // after a fixed wait could miss it.
  for (int i = 0; i < 60 * 12 && !flagSeen; ++i) {
    frames(1);
    flagSeen = OrangeDragonCall::BOSSbreak;
  }
  EXPECT_TRUE(flagSeen) << "the dragon came";
  EXPECT_EQ(count("L4BossWreck"), 0);
  EXPECT_EQ(count("L4TrueBoss"), 1);
  EXPECT_EQ(count("OrangeDragon"), 1);
  EXPECT_EQ(count("StageComplated"), 1);
  EXPECT_EQ(world().findAny("OrangeDragon")->tag(), "train");
  seconds(7);
  EXPECT_EQ(count("OrangeDragon"), 0) << "flown off and gone";
}

TEST_F(FinalBossTemplatesTest, TheMachineSpringsOverAShotItSeesComing) {
  placeOnMap("L4BossMachine", "L4Boss", {0, 0}, 5);
  room({ground()}, "Bosses.tmj");
  hero().transform().setPosition(Vec3{40, 0.5f, 0});
  seconds(0.5);
  Entity& boss = *world().findAny("L4BossMachine");
  L4Boss& b = *boss.get<L4Boss>();
  b.speed = 0;  // waits for the shot
  seconds(0.5);
  Vec3 p = boss.transform().position();
  // At 25 units a second the shot covers the 12 units in 0.48 s and ends about 13 past the
  // machine's old place after the 60 frames.
  Entity* shot = world().spawn("BossShot", {p.x + 12, p.y + 1.5f, 0});
  shot->get<Rigidbody>()->setVelocity({-25, 0});
  bool sprang = false;
  float top = p.y;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    // The bool is gathered over the frames, so a back-jump that is over by the last one still
    // counts.
    sprang |= boss.get<Animator>()->GetBool("BackJump");
    top = std::max(top, boss.transform().position().y);
  }
  EXPECT_TRUE(sprang) << "the shot sensor saw it coming";
  EXPECT_GT(top, p.y + 2) << "up and over it";
  EXPECT_LT(shot->transform().position().x, p.x - 5) << "the shot flew on beneath";
  EXPECT_EQ(b.life, 5);
  EXPECT_EQ(barHeard(), Lines{"SetUIdata 5"});
}

TEST_F(FinalBossTemplatesTest, TheFortressAimsFiresBreaksInAChainAndWhitesOut) {
  placeOnMap("FinalBoss", "L5Boss本体", {10, 6}, 2);
  room({ground()}, "Bosses.tmj");
  EXPECT_EQ(barHeard(), Lines{"SetUIdata 2"});
  hero().transform().setPosition(Vec3{0, 0.5f, 0});
  seconds(1.6);
  std::vector<Entity*> shots = all("FinalBossShot");
  ASSERT_GE(shots.size(), 2u) << "one every 0.75 s";
  Vec2 v = shots.back()->get<Rigidbody>()->velocity();
  EXPECT_LT(v.x, 0) << "towards the hero, down and left";
  EXPECT_LT(v.y, 0);
  EXPECT_NEAR(std::hypot(v.x, v.y), 10, 0.05f);

  Entity& boss = *world().findAny("FinalBoss");
  // The boss hovers, so its place is looked up at each use and each shot is aimed at where it is
  // now.
  auto at = [&] { return boss.transform().position().xy(); };
  EXPECT_GT(std::fabs(at().x - 10), 0.5f) << "hovering about";
  (*boss.get<L5Boss本体>()).time = 1;
  hit(at());
  EXPECT_EQ((*boss.get<L5Boss本体>()).life, 1);
  seconds(0.2);
  hit(at());
  Vec2 stopped = at();
  EXPECT_TRUE(L5Boss本体::BOSSbreak);
  // Shots already in flight may vanish during the break, so the count may fall below this number
  // but must not rise.
  int fired = count("FinalBossShot");
  seconds(2.3);
  EXPECT_LE(count("FinalBossShot"), fired) << "no more shots in the break";
  EXPECT_NEAR(at().x, stopped.x, 1e-4) << "frozen where it broke";
  seconds(0.2);
  EXPECT_EQ(world().findAny("FinalBoss"), nullptr);
  EXPECT_FALSE(L5Boss本体::BOSSbreak);
  EXPECT_EQ(count("FinalBossWhiteout"), 1);
  EXPECT_EQ(count("UpScore"), 1);
  seconds(2);
  EXPECT_EQ(count("FinalBossWhiteout"), 0) << "the flash fades and goes";
}

}  // namespace
}  // namespace zop::test
