// The arm boss: an attack every 3 s, a life for each arm shot (one for several in a frame), the
// break with its rising body and its flags, what the arms do in flight, when shot and on the
// flags, and the arms' contacts with the hero.
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/ArraiHontaiScript.h"
#include "game/enemies/ArrayArmScript.h"
#include "tests/game/bosses/BossStage.h"

namespace zop::test {
namespace {

// Bosses are built from JSON by body(), while the tests spawn most arms and hands themselves. An
// arm left at y 0 stays where it is put, which lets a shot at the same point hit it.
class ArmBossTest : public BossStage {
 protected:
  // Throw offsets are measured from here. Neither coordinate is 0, so a member placed relative to
  // the world's origin would be noticed.
  static constexpr Vec2 kBody{10, 4};

  json body(json fields) {
    json f = wired({{"Arrayh", "BossTestArm"}, {"Arrayhright", "BossTestArm"}, {"Arrayhand", "BossTestHand"},
                    {"Arrayhand2", "BossTestHand"}});
    // Passing {} gives a JSON null, and merging a null patch would replace the whole wiring with
    // null. Only an object is merged, its fields overriding those of the wiring.
    if (fields.is_object()) f.merge_patch(fields);
    return {{"name", "Body"}, {"position", {kBody.x, kBody.y}}, {"rotation", 0},
            {"components", {{{"type", "ArraiHontaiScript"}, {"fields", f}}}}};
  }
  ArraiHontaiScript& boss() { return component<ArraiHontaiScript>("Body"); }
  /// An arm or hand of `templ` at `at` with the stride `y`; it starts in the next frame.
  Entity& arm(const char* templ, Vec2 at, float y = 0) {
    Entity* e = world().spawn(templ, Vec3(at, 0));
    e->get<ArrayArmScript>()->y = y;
    return *e;
  }
  int arms() { return count("BossTestArm") + count("BossTestHand"); }
  /// Shoots the arms at `where` in one physics step.
  void shootArms(const std::vector<Vec2>& where) {
    for (Vec2 p : where) shoot(p);
    step();
    clearShots();
  }
};

TEST_F(ArmBossTest, ThrowsAnAttackEveryThreeSeconds) {
  room({body({})});
  EXPECT_TRUE(boss().HandCalled);
  // The two waits straddle the 3 s mark: nothing at 2.9 s, an attack by 3.05 s.
  seconds(2.9);
  EXPECT_EQ(arms(), 0);
  seconds(0.15);
  int first = arms();
  EXPECT_GE(first, 1) << "an arm or a pair of hands after 3 s";
  EXPECT_LE(first, 2);
  EXPECT_TRUE(boss().HandCalled) << "and the next is on its way";
  seconds(3);
  EXPECT_GE(arms(), 1) << "the second one, 6 s in";
  EXPECT_TRUE(boss().HandCalled);
}

TEST_F(ArmBossTest, EachAttackThrowsItsMembersFromItsOffsets) {
  struct Case {
    const char* method;
    std::vector<std::pair<const char*, Vec2>> spawned;
  };
  const Case cases[] = {
      {"CallArrayh", {{"BossTestArm", {7, 2}}}},
      {"CallArrayhright", {{"BossTestArm", {-7, 2}}}},
      {"CallArrayHand", {{"BossTestHand", {-5, 2}}, {"BossTestHand", {5, 2}}}},
      {"CallArrayHand2", {{"BossTestHand", {-3, 2}}, {"BossTestHand", {3, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    host.reset();
    // Still arms, so where they were thrown from is where they stay.
    room({body({})});
    // The boss's own attack is cancelled so that only the called method throws. HandCalled is
    // raised by hand to show that the method lowers it.
    boss().cancelScheduled();
    boss().HandCalled = true;
    ASSERT_TRUE(world().call(boss(), c.method));
    EXPECT_FALSE(boss().HandCalled);
    // A case uses one template throughout, so looking up the first finds all its members. They are
    // compared by index, which makes the order of spawning part of the check. For CallArrayh the
    // arm belongs at (10 + 7, 4 + 2) = (17, 6).
    std::vector<Entity*> got = all(c.spawned[0].first);
    ASSERT_EQ(got.size(), c.spawned.size());
    for (size_t i = 0; i < got.size(); ++i) {
      Vec3 p = got[i]->transform().position();
      EXPECT_NEAR(p.x, kBody.x + c.spawned[i].second.x, 1e-4f);
      EXPECT_NEAR(p.y, kBody.y + c.spawned[i].second.y, 1e-4f);
    }
  }
}

TEST_F(ArmBossTest, MembersSpeedUpFrameByFrameUntilTheirStridePassesItsLimit) {
  struct Case {
    const char* templ;
    float y;
    Vec2 firstStep;  // the first frame's move
    int lastFrame;   // the frame whose stride passes the limit: the member goes at its end
  };
  // A hand's stride grows by 100/92 a frame up to 500, an arm's by 100/95 up to 1000.
  const Case cases[] = {
      {"BossTestHand", 5, {0, 0.025f}, 56},
      {"BossTestHand", -5, {0, -0.025f}, 56},
      {"BossTestArm", 5, {0.025f, 0}, 104},
      {"BossTestArm", -5, {-0.025f, 0}, 104},
  };
  room({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " y " << c.y);
    EntityRef m = arm(c.templ, {0, 0}, c.y).ref();
    frames(1);
    EXPECT_NEAR(m->transform().position().x, c.firstStep.x, 1e-5f);
    EXPECT_NEAR(m->transform().position().y, c.firstStep.y, 1e-5f);
    // With the frame already run this makes lastFrame - 1, the last one the member survives; for a
    // hand that is 1 + 54 = 55.
    frames(c.lastFrame - 2);
    ASSERT_TRUE(m) << "still on its way";
    frames(1);
    EXPECT_FALSE(m) << "gone";
  }
}

TEST_F(ArmBossTest, AShotMemberExplodesCountsAndFliesOff) {
  struct Case {
    const char* templ;
    float x;
    Vec2 perFrame;
  };
  // A shot arm flies sideways by its x each frame, in the direction of its sign. A hand rises
  // instead, by 6 a frame when x is 5.
  const Case cases[] = {{"BossTestArm", 5, {5, 0}}, {"BossTestArm", -4, {-4, 0}}, {"BossTestHand", 5, {0, 6}}};
  room({});
  // The count is static and carries over from case to case, so it is followed from its present
  // value rather than from 0.
  int damage = ArrayArmScript::Damage;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " x " << c.x);
    Entity& m = arm(c.templ, {0, 0});
    m.get<ArrayArmScript>()->x = c.x;
    EntityRef ref = m.ref();
    int bursts = count("BossBurst");
    shootArms({{0, 0}});
    EXPECT_TRUE(m.get<ArrayArmScript>()->BYE);
    EXPECT_EQ(ArrayArmScript::Damage, ++damage);
    EXPECT_EQ(count("BossBurst"), bursts + 1);
    // Taken after the hit, so the difference below is one frame of flight alone.
    Vec3 p = m.transform().position();
    frames(1);
    EXPECT_NEAR(m.transform().position().x - p.x, c.perFrame.x, 1e-4f);
    EXPECT_NEAR(m.transform().position().y - p.y, c.perFrame.y, 1e-4f);
    seconds(2.8);
    EXPECT_TRUE(ref);
    seconds(0.2);
    EXPECT_FALSE(ref) << "gone 3 s after the shot";
  }
}

TEST_F(ArmBossTest, EachShotArmCostsALifeAndTheLastBreaksTheBoss) {
  struct Case {
    const char* name;
    bool boss;
    Lines bar;
  };
  const Case cases[] = {
      {"boss", true, {"SetUIdata 3", "SendUIdata 2", "SendUIdata 1", "SendUIdata 0"}},
      {"semi-boss", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    BossListener::heard().clear();
    // The flags are static and outlive a scene. Raising them first proves that a new body lowers
    // them when it starts.
    ArraiHontaiScript::BOSSbreak = ArraiHontaiScript::SEMIBOSSbreak = true;  // left from before
    room({body({{"life", 3}, {"BOSS", c.boss}, {"scorePoint", 10000}})});
    EXPECT_FALSE(ArraiHontaiScript::BOSSbreak || ArraiHontaiScript::SEMIBOSSbreak);
    EXPECT_EQ(boss().ArrayDamage, 0);

    for (int shot = 1; shot <= 2; ++shot) {
      arm("BossTestArm", {0, 0});
      shootArms({{0, 0}});
      frames(1);
      EXPECT_EQ(boss().life, 3 - shot);
      // The boss has caught up with the arms' static count, so a hit already paid for is not
      // charged again.
      EXPECT_EQ(boss().ArrayDamage, ArrayArmScript::Damage);
    }
    EXPECT_FALSE(ArraiHontaiScript::BOSSbreak || ArraiHontaiScript::SEMIBOSSbreak);
    // It stands still at x 30, far from the shots at the origin, so only the raised flag can
    // remove it.
    EntityRef thrown = arm("BossTestHand", {30, 0}).ref();  // in flight when it breaks
    arm("BossTestArm", {0, 0});
    shootArms({{0, 0}});
    EntityRef bodyRef = world().findAny("Body")->ref();
    // Read before the optional frame below, in which the body may already rise. The later height
    // check covers five frames for certain and perhaps this one, hence its tolerance of just over
    // one unit.
    float y = bodyRef->transform().position().y;
    if (boss().x == 0) frames(1);  // the body sees the count in its next update
    EXPECT_EQ(boss().x, 1);
    EXPECT_EQ(ArraiHontaiScript::BOSSbreak, c.boss);
    EXPECT_EQ(ArraiHontaiScript::SEMIBOSSbreak, !c.boss);
    EXPECT_EQ(barHeard(), c.bar);
    EXPECT_EQ(barGone(), c.boss);
    EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 10000"});
    EXPECT_EQ(count("BossPopup"), 1);
    EXPECT_FALSE(boss().upscore) << "the pop-up comes once";
    frames(1);
    EXPECT_FALSE(thrown) << "every member on screen goes while the flag is up";
    EXPECT_EQ(arms(), 0);

    frames(4);
    EXPECT_NEAR(bodyRef->transform().position().y - y, 5, 1.01f) << "rising a unit a frame";
    EXPECT_EQ(scoreHeard().size(), 1u) << "the break pays once";
    EXPECT_EQ(count("BossPopup"), 1);
    seconds(0.1);
    EXPECT_FALSE(ArraiHontaiScript::BOSSbreak || ArraiHontaiScript::SEMIBOSSbreak) << "down after 0.1 s";
    EXPECT_TRUE(bodyRef);
    seconds(0.35);
    EXPECT_FALSE(bodyRef) << "gone 0.5 s after the break";
  }
}

TEST_F(ArmBossTest, ArmsShotInOneFrameCostOneLife) {
  room({body({{"life", 10}})});
  arm("BossTestArm", {0, 0});
  arm("BossTestArm", {4, 0});
  // The arms stand 4 apart with a shot on each, so both are hit in one step. Life still drops only
  // from 10 to 9, and the bar hears of it once.
  shootArms({{0, 0}, {4, 0}});
  frames(1);
  EXPECT_EQ(boss().life, 9);
  EXPECT_EQ(barHeard(), (Lines{"SetUIdata 10", "SendUIdata 9"}));
}

TEST_F(ArmBossTest, MembersLeaveWhileEitherFlagIsUp) {
  struct Case {
    bool* flag;
    bool shot;
  };
  const Case cases[] = {{&ArraiHontaiScript::BOSSbreak, false},
                        {&ArraiHontaiScript::SEMIBOSSbreak, false},
                        {&ArraiHontaiScript::BOSSbreak, true},
                        {&ArraiHontaiScript::SEMIBOSSbreak, true}};
  room({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.flag == &ArraiHontaiScript::BOSSbreak ? "boss" : "semi-boss")
                                    << (c.shot ? ", shot" : ", in flight"));
    EntityRef m = arm("BossTestArm", {0, 0}, 5).ref();
    // Setting BYE directly puts the arm in its shot state without a hit. The frame that follows,
    // with the flag still down, shows that the arm does not leave for some other reason.
    m->get<ArrayArmScript>()->BYE = c.shot;
    frames(1);
    ASSERT_TRUE(m);
    *c.flag = true;
    frames(1);
    EXPECT_FALSE(m);
    *c.flag = false;
  }
}

TEST_F(ArmBossTest, ArmsThatReachTheHeroHurtFromTheSecondUnlessTheStageSaysSo) {
  struct Case {
    bool nodeath;
    float afterFirst, afterSecond;
  };
  // A contact costs 80. Without NODEATH the first one only raises it and hp stays at 500, then the
  // second takes it to 420. With NODEATH set from the start, both count: 500 - 80 = 420, then 340.
  const Case cases[] = {{false, 500, 420}, {true, 420, 340}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "NODEATH " << c.nodeath);
    host.reset();
    room({body({{"NODEATH", c.nodeath}})});
    boss().cancelScheduled();  // no throws of its own
    Entity& hero = *world().findAny("Hero");
    for (float expected : {c.afterFirst, c.afterSecond}) {
      // Read anew for each arm, so the arm meets the hero even if the hero has moved since the
      // last one.
      Vec3 at = hero.transform().position();
      EntityRef m = arm("BossTestArm", {at.x, at.y}).ref();
      step();
      frames(1);
      EXPECT_FLOAT_EQ(hp(), expected);
      EXPECT_TRUE(boss().NODEATH);
      seconds(1.9);
      EXPECT_TRUE(m);
      seconds(0.15);
      EXPECT_FALSE(m) << "a member that reached the hero goes 2 s later";
    }
    // Both contacts have been taken into account by the boss, including one that cost no hp.
    EXPECT_EQ(boss().PlayerDamage, ArrayArmScript::Attack);
  }
}

}  // namespace
}  // namespace zop::test
