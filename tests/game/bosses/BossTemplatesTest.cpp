// The boss templates as a stage's map places and wires them: their art, animations, sounds, shots, arms
// and break effects all load, and the fights run through to the wreck clearing itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/EnemyBoss3Script.h"
#include "tests/game/bosses/BossStage.h"
#include "tests/support/BossMap.h"

namespace zop::test {
namespace {

class BossTemplatesTest : public BossStage {
 protected:
  BossTemplatesTest() {
    // Stand-ins for the stage's explosions, counted by name.
    auto dir = temp.path() / "assets" / "templates";
    std::filesystem::create_directories(dir);
    for (const char* name : {"explosion", "explosionSilent"})
      std::ofstream(dir / (std::string(name) + ".json")) << R"({"name":")" << name << R"("})";
  }
  /// Places `templ` on a map at `at`, wired as a designer wires it: references by Tiled's Ref
  /// properties, numbers by int properties.
  void placeOnMap(const char* templ, const char* script, Vec2 at, int life) {
    writeBossMap(temp.path() / "assets", templ, script, at, life, 40);
  }
  static json ground() {
    return {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {200, 1}}}}}}}};
  }
  void hit(Entity& e) {
    Vec3 p = e.transform().position();
    shoot({p.x, p.y});
    step();
    clearShots();
  }
};

TEST_F(BossTemplatesTest, GunnerBossWalksFiresBreaksAndLeavesAWreckThatClearsItself) {
  placeOnMap("GunnerBoss", "EnemyBoss3Script", {0, 2}, 2);
  room({ground()}, "Bosses.tmj");
  EXPECT_EQ(barHeard(), Lines{"SetUIdata 2"});
  Entity& boss = *world().findAny("GunnerBoss");
  seconds(1);
  EXPECT_LT(boss.transform().position().x, -1) << "walking left";
  EXPECT_NEAR(component<Rigidbody>("GunnerBoss").velocity().y, 0, 0.05f) << "standing on the ground";

  hit(boss);
  ASSERT_EQ(count("EnemyBullet"), 1);
  EXPECT_LT(all("EnemyBullet")[0]->get<Rigidbody>()->velocity().x, 0);
  EXPECT_EQ(count("explosionSilent"), 1);

  hit(boss);
  EXPECT_TRUE(EnemyBoss3Script::BOSSbreak);
  ASSERT_EQ(count("GunnerBossBreak"), 1);
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 3000"});
  seconds(0.2);
  EXPECT_EQ(world().findAny("GunnerBoss"), nullptr);
  EXPECT_EQ(count("UpScore"), 1);
  EXPECT_GT(count("explosionSilent"), 3) << "bursts over the wreck";
  seconds(1.6);
  EXPECT_EQ(count("GunnerBossBreak"), 0);
}

TEST_F(BossTemplatesTest, ArmBossThrowsItsOwnMembersAndBreaksWhenOneIsShot) {
  placeOnMap("ArmBoss", "ArraiHontaiScript", {0, 0}, 1);
  room({}, "Bosses.tmj");
  seconds(3.05);
  Entity* thrown = nullptr;
  for (const char* name : {"ArmBossArm", "ArmBossArmLeft", "ArmBossHand", "ArmBossHand2"})
    if (!all(name).empty()) thrown = all(name)[0];
  ASSERT_NE(thrown, nullptr) << "an attack 3 s in";
  hit(*thrown);
  EXPECT_EQ(count("explosion"), 1) << "where the member was shot";
  frames(1);
  EXPECT_TRUE(ArraiHontaiScript::BOSSbreak);
  EXPECT_EQ(count("ArmBossBreak"), 1);
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 10000"});
  seconds(0.6);
  EXPECT_EQ(world().findAny("ArmBoss"), nullptr);
  seconds(2);
  EXPECT_EQ(count("ArmBossBreak"), 0);
}

}  // namespace
}  // namespace zop::test
