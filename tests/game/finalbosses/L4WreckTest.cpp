// What the level-4 boss leaves: the wreck flying off away from the boss's facing, its steps
// timed from its landing, and the orange dragon whose arrival holds its flag up for 0.1 s.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/L4BossBreakScript.h"
#include "game/enemies/OrangeDragonCall.h"
#include "tests/game/bosses/BossStage.h"

namespace zop::test {
namespace {

// Follows what remains after the machine breaks: the wreck is thrown up, lands, passes through its
// timed stages, and is replaced by the dragon. The stages count from the landing and not from the
// spawn, so the main test first records when the wreck touched the floor and measures everything
// from there. The dragon's flag is static and up only briefly, so it has to be read inside its
// short window.
class L4WreckTest : public BossStage {
 protected:
  static json ground() {
    return {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {200, 1}}}}}}}};
  }
  /// The wreck 1.2 above the ground at x = 0, as the boss spawns it.
  static json wreck(float scaleX = 1) {
    // The order of the components matters: tests reach the Rigidbody as number 1 and the break
    // script as number 3 to change their fields.
    return {{"name", "Wreck"},
            {"layer", "Item"},
            {"position", {0, 1.2}},
            {"scale", {scaleX, 1}},
            {"components",
             {{{"type", "Animator"}, {"fields", {{"controller", "fbosswreck"}}}},
              {{"type", "Rigidbody"}, {"fields", {{"gravityScale", 3}, {"fixedRotation", true}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {2, 0.4}}, {"offset", {0, 0.2}}, {"friction", 1}}}},
              {{"type", "L4BossBreakScript"},
               {"fields",
                {{"groundLayer", {"Ground"}}, {"explosion", "FBossBurst"}, {"trueboss", "FBossTrue"},
                 {"OrangeDragon", "FBossDragon"}, {"StageClearUI", "FBossClear"}}}}}}};
  }
  // A bare entity is enough, because the wreck looks for the tag and reads the facing from the
  // scale.
  static json enemy(float scaleX) {
    return {{"name", "Boss"}, {"tag", "Enemy"}, {"position", {0, 30}}, {"scale", {scaleX, 1}}};
  }
  static json train(float scaleX) {
    return {{"name", "Train"}, {"tag", "train"}, {"position", {0, 30}}, {"scale", {scaleX, 1}}};
  }
  Entity* wreckEntity() { return world().findAny("Wreck"); }
  std::string state() { return component<Animator>("Wreck").state(); }
};

TEST_F(L4WreckTest, ItFliesOffAwayFromTheBossesFacing) {
  struct Case {
    const char* name;
    std::vector<json> boss;
    float ownScale;
    float vx, scaleX;
  };
  // The wreck takes the opposite of the facing: a boss with scale 1 gives -7 and a scale of -1.
  // Without a boss it uses its own scale in the same way, so -1 gives +7.
  const Case cases[] = {
      {"boss facing right", {enemy(1)}, 1, -7, -1},
      {"boss facing left", {enemy(-1)}, 1, 7, 1},
      {"boss already gone: the facing it was given", {}, -1, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    std::vector<json> extra = c.boss;
    json w = wreck(c.ownScale);
    // High up and without gravity, nothing slows the throw before it is read, so the upward speed
    // is still the full 15.
    w["position"] = {0, 30};
    w["components"][1]["fields"]["gravityScale"] = 0;
    extra.push_back(w);
    room(extra);
    Entity& e = *wreckEntity();
    EXPECT_EQ(e.transform().localScale().x, c.scaleX);
    Vec2 v = e.get<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, c.vx, 1e-3);
    EXPECT_NEAR(v.y, 15, 1e-3);
    EXPECT_EQ(e.get<L4BossBreakScript>()->enemy.get() != nullptr, !c.boss.empty());
  }
}

TEST_F(L4WreckTest, StepsAreTimedFromItsLandingAndRunOnce) {
  room({ground(), wreck()});
  EXPECT_EQ(state(), "fly");
  // A negative value means not landed yet; the loop below ends at the first grounded frame or
  // after 600 frames, which is 10 s.
  double landed = -1;
  for (int i = 0; i < 600 && landed < 0; ++i) {
    frames(1);
    if (component<L4BossBreakScript>("Wreck").isGrounded) landed = world().time().time();
  }
  ASSERT_GT(landed, 0.5) << "up at 15 units a second first";
  // One more frame lets the animator take up the landing state.
  frames(1);
  EXPECT_EQ(state(), "smoulder") << "BR2 on landing";
  // Turns a time after landing into the wait still left, so the calls must go in rising order and
  // small overshoots do not add up.
  auto until = [&](double after) { seconds(landed + after - world().time().time()); };

  // Each stage is looked at 0.05 s before and after it is due, here at 3 s and later at 5 s and 8
  // s.
  until(2.95);
  EXPECT_EQ(state(), "smoulder");
  until(3.05);
  EXPECT_EQ(state(), "shudder") << "BR3 3 s after landing";
  until(4.95);
  EXPECT_EQ(count("FBossTrue"), 0);
  until(5.05);
  EXPECT_EQ(state(), "open") << "BR4 at 5 s";
  EXPECT_EQ(count("FBossTrue"), 1);
  EXPECT_EQ(count("FBossBurst"), 1);
  // A further second goes by to show that the true boss and the burst are not made twice.
  until(6);
  EXPECT_EQ(count("FBossTrue"), 1) << "the later copies of BR4 do nothing";
  EXPECT_EQ(count("FBossBurst"), 1);
  EXPECT_NEAR(all("FBossTrue")[0]->transform().position().x, wreckEntity()->transform().position().x, 1e-3);
  until(7.95);
  EXPECT_EQ(count("FBossDragon"), 0);
  EXPECT_FALSE(OrangeDragonCall::BOSSbreak);
  // The dragon came at 8 s and its flag lasts 0.1 s, so 8.05 falls while it is still up; a later
  // look would find it down.
  until(8.05);
  EXPECT_EQ(count("FBossDragon"), 1) << "BR5 at 8 s";
  EXPECT_EQ(count("FBossClear"), 1);
  EXPECT_TRUE(OrangeDragonCall::BOSSbreak);
  EXPECT_EQ(wreckEntity(), nullptr);
  until(9);
  EXPECT_EQ(count("FBossDragon"), 1);
  EXPECT_EQ(count("FBossClear"), 1);
}

TEST_F(L4WreckTest, TrueBossRaisesItsAnimationBool) {
  json w = wreck();
  // There is no floor in this room, so gravity is switched off to keep the wreck from falling
  // away.
  w["components"][1]["fields"]["gravityScale"] = 0;
  room({w});
  L4BossBreakScript& s = component<L4BossBreakScript>("Wreck");
  EXPECT_FALSE(component<Animator>("Wreck").GetBool("TBoss"));
  s.TrueBoss();
  EXPECT_TRUE(component<Animator>("Wreck").GetBool("TBoss"));
}

TEST_F(L4WreckTest, WithoutItsTemplatesTheWreckStillPlaysOutAndGoes) {
  json w = wreck();
  // The whole field table is replaced. The ground layer stays because the wreck must notice its
  // landing before any of its stages can start.
  w["components"][3]["fields"] = {{"groundLayer", {"Ground"}}};
  room({ground(), w});
  // Ten seconds have to cover the flight as well as the 8 s from landing to the last stage.
  seconds(10);
  EXPECT_EQ(wreckEntity(), nullptr);
  EXPECT_FALSE(OrangeDragonCall::BOSSbreak) << "no dragon came";
}

TEST_F(L4WreckTest, TheDragonHoldsItsFlagUpForATenthOfASecondAndFacesTheTrain) {
  struct Case {
    const char* name;
    std::vector<json> others;
    float scaleX;
  };
  // The dragon copies the scale of the tagged train, and without one it keeps its own scale of 1.
  const Case cases[] = {{"a train facing left", {train(-1)}, -1}, {"no train", {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    // A flag left up by the case before would make the first check meaningless.
    OrangeDragonCall::BOSSbreak = false;
    room(c.others);
    EXPECT_FALSE(OrangeDragonCall::BOSSbreak);
    Entity* dragon = world().spawn("FBossDragon", {4, 2, 0});
    frames(1);
    EXPECT_TRUE(OrangeDragonCall::BOSSbreak);
    EXPECT_EQ(dragon->transform().localScale().x, c.scaleX);
    // With the frame already run this makes about 0.087 s, just inside the 0.1 s; the next wait
    // brings it to about 0.137 s, just past.
    seconds(0.07);
    EXPECT_TRUE(OrangeDragonCall::BOSSbreak);
    seconds(0.05);
    EXPECT_FALSE(OrangeDragonCall::BOSSbreak) << "down 0.1 s after it came";
    seconds(1);
    EXPECT_FALSE(OrangeDragonCall::BOSSbreak);
  }
}

}  // namespace
}  // namespace zop::test
