// The level-5 boss: its hits and the 2.4 s break with its flag up, the cannon that aims at the
// hero, the launcher's steady fire that stops for good at the break, and the shot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/L5Boss本体.h"
#include "game/enemies/L5bullet.h"
#include "game/enemies/taihoh.h"
#include "game/enemies/発射テスト.h"
#include "tests/game/bosses/BossStage.h"

namespace zop::test {
namespace {

// BOSSbreak is a static flag, so it outlives host.reset(). Tests without a Fortress in the room
// lower or raise it by hand, and those that raise it put it down again before they end.
class L5BossTest : public BossStage {
 protected:
  // The given fields are laid over the defaults as a JSON merge patch: a value replaces the
  // default and a null removes the key. A patch that is not an object would replace the whole set,
  // hence the check.
  json fortress(json fields = json::object()) {
    json f = wired({{"explosion", "FBossBlast"}, {"explosion2", "FBossChain"}, {"explosionNormal", "FBossHit"},
                    {"UpScore", "FBossPop"}, {"whiteout", "FBossWhite"}});
    if (fields.is_object()) f.merge_patch(fields);
    return {{"name", "Fortress"},
            {"tag", "Enemy"},
            {"layer", "Enemy"},
            {"position", {0, 4}},
            {"components",
             {{{"type", "Animator"}, {"fields", {{"controller", "fbossfinal"}}}},
              {{"type", "Rigidbody"}, {"fields", {{"bodyType", "kinematic"}}}},
              {{"type", "BoxCollider"}, {"fields", {{"size", {4, 4}}, {"isTrigger", true}}}},
              {{"type", "L5Boss本体"}, {"fields", f}}}}};
  }
  static json launcher(float rotation, json fields) {
    json f = {{"bullet", "FBossShot"}, {"wait", 0.5}};
    f.merge_patch(fields);
    return {{"name", "Launcher"}, {"position", {0, 20}}, {"rotation", rotation},
            {"components", {{{"type", "発射テスト"}, {"fields", f}}}}};
  }
  // It stands at the origin, so the hero's position is itself the direction the cannon has to
  // point in.
  static json cannon() {
    return {{"name", "Cannon"}, {"position", {0, 0}}, {"components", {{{"type", "taihoh"}}}}};
  }
  Entity* body() { return world().findAny("Fortress"); }
  L5Boss本体& boss() { return component<L5Boss本体>("Fortress"); }
  // The contact goes straight to triggerBegin, so a hit needs no flying bullet and no physics
  // step, and its moment is exact.
  static Contact touch(const char* tag) {
    Contact c;
    c.otherTag = tag;
    return c;
  }
  void placeHero(Vec2 at) { world().findAny("Hero")->transform().setPosition(Vec3(at, 0)); }
  // Brings an angle into -180 to 180, so rotations a whole turn apart compare as equal: 270 -
  // (-90) = 360 becomes 0.
  static float turn(float degrees) { return std::remainder(degrees, 360.f); }
};

// The cases close in on two limits. A hit starts to count somewhere between 0.04 and 0.06 s after
// the last one, and a hit on the last life starts the break only from somewhere between 0.06 and
// 0.08 s.
TEST_F(L5BossTest, OrdinaryHitsNeedAGapAndTheLastStartsTheBreak) {
  struct Case {
    const char* name;
    int life;
    float since;
    int lifeAfter;
    Lines bar, score;
    bool breaks;
  };
  const Case cases[] = {
      {"0.04 s after a hit", 5, 0.04f, 5, {}, {}, false},
      {"0.06 s after a hit", 5, 0.06f, 4, {"SendUIdata 4"}, {}, false},
      {"last life 0.06 s after a hit: an ordinary hit", 1, 0.06f, 0, {"SendUIdata 0"}, {}, false},
      {"last life 0.08 s after a hit: the break", 1, 0.08f, 0, {"SendUIdata 0"}, {"ScoreUp 10000"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world goes before the next room is built, and the shared list of heard messages is
    // emptied with it, or a case would also count the lines of the one before.
    host.reset();
    BossListener::heard().clear();
    room({fortress({{"life", c.life}})});
    EXPECT_EQ(barHeard(), Lines{"SetUIdata " + std::to_string(c.life)});
    // The opening SetUIdata line has been checked, so it is dropped; what the bar hears from here
    // on comes from the hit alone.
    BossListener::heard().clear();
    // Sets the seconds since the last hit directly instead of letting frames run, which could not
    // land on 0.04 or 0.06 exactly.
    boss().time = c.since;
    boss().triggerBegin(touch("Bullet"));
    EXPECT_EQ(boss().life, c.lifeAfter);
    EXPECT_EQ(barHeard(), c.bar);
    EXPECT_EQ(scoreHeard(), c.score);
    EXPECT_EQ(L5Boss本体::BOSSbreak, c.breaks);
    EXPECT_EQ(component<Animator>("Fortress").GetBool("Breaked"), c.breaks);
    EXPECT_EQ(component<Animator>("Fortress").speed, c.breaks ? 0 : 1) << "frozen in the break";
    // The break also takes a life, 1 to 0, but shows no FBossHit, so a lost life alone does not
    // make an ordinary hit.
    bool hit = c.lifeAfter < c.life && !c.breaks;
    EXPECT_EQ(count("FBossHit"), hit ? 1 : 0);
    if (hit) {
      EXPECT_EQ(boss().time, 0);
    }
  }
}

TEST_F(L5BossTest, TheBreakIsTwelveExplosionsOverTwoAndAHalfSecondsThenAFlashAndItIsGone) {
  // With no life given the boss has 1, so a single bullet late enough after the last hit starts
  // the break.
  room({fortress()});
  boss().time = 1;
  boss().triggerBegin(touch("Bullet"));
  // Kept as a copy because the boss is gone by the time the last effects are compared with its
  // place.
  Vec3 at = body()->transform().position();
  EXPECT_TRUE(L5Boss本体::BOSSbreak);
  EXPECT_EQ(count("FBossChain"), 1) << "the first at once";
  seconds(1.0);
  // The explosions come at 0, 0.2, 0.4, 0.6, 0.8 and 1.0 s, which makes six.
  EXPECT_EQ(count("FBossChain"), 6) << "one every 0.2 s";

  // Nothing reaches it during the break.
  boss().time = 1;
  // With time at 1 the gap between hits cannot be what turns this bullet away; only the break can.
  boss().triggerBegin(touch("Bullet"));
  boss().triggerBegin(touch("Player"));
  EXPECT_FLOAT_EQ(hp(), 500);
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 10000"});
  EXPECT_EQ(barHeard(), (Lines{"SetUIdata 1", "SendUIdata 0"}));
  EXPECT_EQ(count("FBossHit"), 0);

  seconds(1.3);  // 2.3 s
  // The twelfth came at 2.2 s. The next step, at 2.4 s, ends the break and adds no explosion, so
  // the count is still 12 afterwards.
  EXPECT_EQ(count("FBossChain"), 12);
  ASSERT_NE(body(), nullptr);
  EXPECT_TRUE(L5Boss本体::BOSSbreak);
  EXPECT_EQ(count("FBossWhite"), 0);
  bool spread = false;
  for (Entity* e : all("FBossChain")) {
    Vec3 p = e->transform().position();
    // The collider is 4 by 4, so 2 to each side of the centre keeps the points on the boss.
    EXPECT_LE(std::fabs(p.x - at.x), 2);
    EXPECT_LE(std::fabs(p.y - at.y), 2);
    spread |= std::fabs(p.x - all("FBossChain")[0]->transform().position().x) > 0.01f;
  }
  EXPECT_TRUE(spread) << "at random points";

  seconds(0.15);  // 2.45 s
  EXPECT_EQ(body(), nullptr);
  EXPECT_FALSE(L5Boss本体::BOSSbreak);
  EXPECT_EQ(count("FBossChain"), 12);
  for (const char* last : {"FBossPop", "FBossWhite", "FBossBlast"}) {
    ASSERT_EQ(count(last), 1) << last;
    EXPECT_NEAR(all(last)[0]->transform().position().x, at.x, 1e-3) << last;
  }
}

// With no attackPoint given the touch costs 30, 500 to 470; a field of 45 leaves 455. The tag
// decides, so an Enemy contact costs nothing.
TEST_F(L5BossTest, ItsTouchCostsTheHeroItsAttackPoint) {
  struct Case {
    const char* tag;
    json fields;
    float hpAfter;
  };
  const Case cases[] = {{"Player", json::object(), 470}, {"Player", {{"attackPoint", 45}}, 455}, {"Enemy", json::object(), 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    host.reset();
    room({fortress(c.fields)});
    boss().triggerBegin(touch(c.tag));
    EXPECT_FLOAT_EQ(hp(), c.hpAfter);
  }
}

TEST_F(L5BossTest, AFreshFightStartsWithTheFlagDownAndSwitchoffPays) {
  // As if an earlier fight had left the flag up; the new boss has to lower it when its room
  // starts.
  L5Boss本体::BOSSbreak = true;
  room({fortress({{"scorePoint", 1234}})});
  EXPECT_FALSE(L5Boss本体::BOSSbreak);
  boss().Switchoff();
  EXPECT_EQ(scoreHeard(), Lines{"ScoreUp 1234"});
}

TEST_F(L5BossTest, ABreakWithoutItsTemplatesStillEnds) {
  // The nulls remove these six fields from the boss, so the break runs its full course with
  // nothing to spawn and nobody to tell.
  room({fortress({{"explosion", nullptr}, {"explosion2", nullptr}, {"UpScore", nullptr}, {"whiteout", nullptr},
                  {"EneUI", nullptr}, {"Score", nullptr}})});
  boss().time = 1;
  boss().triggerBegin(touch("Bullet"));
  seconds(2.5);
  EXPECT_EQ(body(), nullptr);
  EXPECT_FALSE(L5Boss本体::BOSSbreak);
}

TEST_F(L5BossTest, ItHoversOnItsAnimatorsClockAndStopsWhenTheBreakFreezesIt) {
  json f = fortress();
  f["components"].push_back({{"type", "HoverPath"}, {"fields", {{"amplitude", {3, 1}}, {"period", 4}}}});
  room({f});
  seconds(1);  // a quarter of the way: out at the far side, back at the middle height
  Vec3 p = body()->transform().position();
  EXPECT_NEAR(p.x, 3, 0.1f);
  EXPECT_NEAR(p.y, 4, 0.1f);
  boss().time = 1;
  boss().triggerBegin(touch("Bullet"));
  // Another second is another quarter of the 4 s period, so a boss that still hovered would be
  // well away from p.x.
  seconds(1);
  EXPECT_NEAR(body()->transform().position().x, p.x, 0.02f);
}

TEST_F(L5BossTest, TheCannonTurnsItsUpAxisToTheHeroAndHoldsStillInTheBreak) {
  struct Case {
    Vec2 hero;
    float kakudo;
  };
  const Case cases[] = {{{5, 0}, 0}, {{0, 5}, 90}, {{-3, 3}, 135}, {{-2, -2}, -135}, {{0, -4}, -90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hero at " << c.hero.x << ", " << c.hero.y);
    host.reset();
    // There is no boss in this room to lower the flag, so the test does it.
    L5Boss本体::BOSSbreak = false;
    room({cannon()});
    placeHero(c.hero);
    frames(1);
    taihoh& t = component<taihoh>("Cannon");
    EXPECT_EQ(t._target.get(), world().findAny("Hero")) << "found by its tag";
    EXPECT_NEAR(t.kakudo, c.kakudo, 1e-3);
    // The sprite's up axis points along +y at rotation 0, so the rotation is the angle to the hero
    // less 90. A hero at (0, 5) gives 90 and rotation 0; one at (-2, -2) gives -135 and -225,
    // which equals 135.
    EXPECT_NEAR(turn(world().findAny("Cannon")->transform().rotation() - (c.kakudo - 90)), 0, 1e-3);
  }
  float before = world().findAny("Cannon")->transform().rotation();
  L5Boss本体::BOSSbreak = true;
  // The last case left the cannon facing straight down, so aiming at (5, 0) would turn it by 90
  // degrees if the break did not hold it.
  placeHero({5, 0});
  frames(2);
  EXPECT_FLOAT_EQ(world().findAny("Cannon")->transform().rotation(), before) << "frozen in the break";
  L5Boss本体::BOSSbreak = false;
}

TEST_F(L5BossTest, TheCannonWithNoHeroHoldsStill) {
  room({cannon()});
  float aimed = world().findAny("Cannon")->transform().rotation();
  world().destroy(*world().findAny("Hero"));
  frames(2);
  EXPECT_FLOAT_EQ(world().findAny("Cannon")->transform().rotation(), aimed);
}

// The shot's angle is the launcher's rotation plus the turn held in the quaternion: 30 + 90 = 120.
// Four zeros are no valid rotation and add nothing, so 45 stays 45.
TEST_F(L5BossTest, TheLauncherFiresEveryWaitTurnedByItsRotationAndStopsForGoodAtTheBreak) {
  struct Case {
    const char* name;
    float rotation;
    json quaternion;
    float shotTurn;
  };
  const Case cases[] = {
      {"no extra turn", 30, {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 1}}, 30},
      {"a quarter turn about z", 30, {{"a", 0}, {"b", 0}, {"c", 0.70710678}, {"d", 0.70710678}}, 120},
      {"a quarter turn back", 0, {{"a", 0}, {"b", 0}, {"c", -0.70710678}, {"d", 0.70710678}}, -90},
      {"all zero: taken as no turn", 45, {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    L5Boss本体::BOSSbreak = false;
    room({launcher(c.rotation, c.quaternion)});
    ASSERT_EQ(count("FBossShot"), 1) << "the first as the scene starts";
    Entity* first = all("FBossShot")[0];
    EXPECT_NEAR(turn(first->transform().rotation() - c.shotTurn), 0, 1e-3);
    EXPECT_NEAR(first->transform().position().y, 20, 1e-3) << "from the launcher";
    // Shots fall at 0, 0.5 and 1.0 s; the counts are read at 0.45, 0.55 and 1.05 s, clear of the
    // exact moments.
    seconds(0.45);
    EXPECT_EQ(count("FBossShot"), 1);
    seconds(0.1);
    EXPECT_EQ(count("FBossShot"), 2) << "0.5 s later";
    seconds(0.5);
    EXPECT_EQ(count("FBossShot"), 3);
  }
  // The launcher of the last case is still running with its three shots out, so any further shot
  // would show in the count.
  L5Boss本体::BOSSbreak = true;
  seconds(1);
  EXPECT_EQ(count("FBossShot"), 3) << "silent in the break";
  // Lowering the flag must not wake the launcher: it remembers that it has seen the break.
  L5Boss本体::BOSSbreak = false;
  seconds(1);
  EXPECT_EQ(count("FBossShot"), 3) << "and after it";
}

TEST_F(L5BossTest, TheShotFliesAgainstItsOwnXAxisAtItsSpeed) {
  struct Case {
    float rotation;
    Vec2 velocity;
  };
  // The velocity is -10 times the shot's own x axis: turned by 90 that axis is (0, 1), so the shot
  // flies at (0, -10).
  const Case cases[] = {{0, {-10, 0}}, {90, {0, -10}}, {180, {10, 0}}, {-90, {0, 10}}};
  room({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turned " << c.rotation);
    Entity* shot = world().spawn("FBossShot", {100, 100, 0}, c.rotation);
    frames(1);
    Vec2 v = shot->get<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3);
    world().destroy(*shot);
  }
}

TEST_F(L5BossTest, TheShotCostsTheHeroTwentyAndVanishesAtWhateverItHits) {
  struct Case {
    const char* name;
    const char* tag;
    const char* layer;
    float hpAfter;
  };
  // The cost follows the tag of what was hit and goes through the bar the shot found. The target
  // is a plain box and not the hero, yet both Player and Bullet tags cost 20.
  const Case cases[] = {
      {"the ground", "Untagged", "Ground", 500},
      {"the hero", "Player", "Player", 480},
      {"something tagged as a shot", "Bullet", "Default", 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.reset();
    json target = {{"name", "Target"}, {"tag", c.tag}, {"layer", c.layer}, {"position", {-20, 0}},
                   {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 4}}}}}}}};
    room({target});
    world().spawn("FBossShot", {-17, 0, 0});
    // The target's near face is at -20 + 0.5 = -19.5. From -17 at 10 units a second the shot's
    // centre is at -19 after 0.2 s, still short of it, and would be at -22 after 0.5 s.
    seconds(0.2);
    ASSERT_EQ(count("FBossShot"), 1) << "on its way";
    EXPECT_NE(all("FBossShot")[0]->get<L5bullet>()->hpscript.get(), nullptr) << "it found the hero's bar";
    seconds(0.3);
    EXPECT_EQ(count("FBossShot"), 0);
    EXPECT_FLOAT_EQ(hp(), c.hpAfter);
  }
}

}  // namespace
}  // namespace zop::test
