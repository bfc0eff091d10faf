// The goal orb: touch, cut-in, and the three ways an act ends, with their timings.
#include <gtest/gtest.h>

#include "game/frame/OS.h"
#include "game/stage/OrbScript.h"
#include "tests/game/stage/StageFixture.h"

namespace zop::test {
namespace {

// Brings a hurt hero into an orb and samples the state just before and just after each expected
// moment. The touch comes first, then the cut-in, then one of three endings: a scene load, a
// handover to the next act, or a plain completion. Which ending runs depends on the orb's fields.
// The progress flags touched and actcomp are static and so shared by all orbs, while Got belongs
// to a single orb.
class GoalOrbTest : public StageFixture {
 protected:
  GoalOrbTest() {
    templ("Clear");
    templ("NextAct");
    rooms({"Level2", "Level3", "L999"});
  }
  // Gives a complete orb wired to the fixture's hero and life bar; `fields` replaces single
  // entries, so each test names only what differs.
  static json orb(const json& fields, const std::string& name = "Orb", float x = 4) {
    json f = {{"StageComplated", "Clear"}, {"NextCutin", "NextAct"}, {"getOrb", "coin"},
              {"player", {{"entity", "hero"}}}, {"lifeScript", {{"entity", "hp"}}}, {"NEXTscene", "Level3"}};
    f.merge_patch(fields);
    json e = trigger(name, {x, 0.5f}, {1, 1}, "Item",
                     {{{"type", "Sprite"}, {"fields", {{"sprite", "items/coin0"}}}}, {{"type", "AudioSource"}},
                      {{"type", "OrbScript"}, {"fields", f}}});
    return e;
  }
  /// Starts a stage with `orbs`, hurts the hero, and walks it into the orb at x = 4.
  void touch(const std::vector<json>& orbs) {
    stage(orbs);
    frames(2);
    // Lowers the bar so that healing shows: a healing orb takes it from 200 to 500.
    setBar(200);
    // The waits in the tests below count from this contact, plus the frame or so spent here.
    place({4, 0});
    step();
    frames(1);
  }
  OrbScript& theOrb(const std::string& name = "Orb") { return component<OrbScript>(name); }
};

TEST_F(GoalOrbTest, TouchHealsFreezesHidesAndChimes) {
  touch({orb(json::object())});
  EXPECT_TRUE(OrbScript::touched);
  EXPECT_FLOAT_EQ(bar(), 500);
  EXPECT_EQ(component<Sprite>("Orb").color.a, 0);
  EXPECT_EQ(oneShots("coin"), 1);
  frames(1);
  EXPECT_TRUE(hero().stop) << "the hero freezes on its next frame";
  seconds(1.4);
  EXPECT_EQ(count("Clear"), 0);
  seconds(0.2);
  EXPECT_EQ(count("Clear"), 1) << "the cut-in comes at 1.5 s";
}

TEST_F(GoalOrbTest, CourseEditorOrbDoesNotHeal) {
  touch({orb({{"Edit", true}})});
  EXPECT_TRUE(OrbScript::touched);
  EXPECT_FLOAT_EQ(bar(), 200);
}

TEST_F(GoalOrbTest, LevelClearLoadsTheNextSceneAtEightSeconds) {
  touch({orb({{"LEVELCLEAR", true}})});
  // Checks at about 7.8 s and 8.1 s enclose the load at 8 s.
  seconds(7.8);
  EXPECT_EQ(active(), "Stage");
  EXPECT_TRUE(OrbScript::touched);
  seconds(0.3);
  EXPECT_EQ(active(), "Level3");
}

TEST_F(GoalOrbTest, BetaBuildEndsAtL999UnlessHeadingForLevel2) {
  const std::pair<const char*, const char*> cases[] = {{"Level3", "L999"}, {"Level2", "Level2"}};
  for (auto [next, reached] : cases) {
    SCOPED_TRACE(next);
    host.reset();
    touch({orb({{"LEVELCLEAR", true}, {"NEXTscene", next}})});
    // Set only after the touch and still obeyed, so the orb reads the flag later, on its way to
    // the load.
    OS::Bet = true;
    seconds(8.2);
    EXPECT_EQ(active(), reached);
  }
}

TEST_F(GoalOrbTest, ActChangeHandsTheCameraToTheNextActAtSixSeconds) {
  // The scroll values differ from the first act's, so the checks can tell that they were copied
  // from the orb to the hero.
  touch({orb({{"sonicActChange", true}, {"ScrollYOKO", false}, {"ScrollTATE", true}, {"YOKOlow", 40}, {"TATElow", -3}})});
  seconds(5.8);
  EXPECT_TRUE(hero().stop);
  EXPECT_TRUE(hero().YOKO) << "still the first act's camera";
  EXPECT_EQ(count("NextAct"), 0);
  seconds(0.3);
  EXPECT_FALSE(OrbScript::touched);
  EXPECT_TRUE(theOrb().Got);
  EXPECT_FALSE(hero().YOKO);
  EXPECT_TRUE(hero().TATE);
  EXPECT_EQ(hero().YOKOlow, 40);
  EXPECT_EQ(hero().TATElow, -3);
  EXPECT_FALSE(hero().stop) << "an axis on lets the hero go";
  EXPECT_EQ(count("NextAct"), 1);
  EXPECT_EQ(active(), "Stage");
  seconds(0.2);
  EXPECT_FALSE(OrbScript::actcomp) << "the act-complete signal is brief";
}

TEST_F(GoalOrbTest, ActChangeWithNoAxisLeavesTheHeroFrozen) {
  // Neither scroll field is given, so both axes end up off and nothing releases the hero.
  touch({orb({{"sonicActChange", true}})});
  seconds(6.2);
  EXPECT_FALSE(hero().YOKO);
  EXPECT_FALSE(hero().TATE);
  EXPECT_TRUE(hero().stop);
}

TEST_F(GoalOrbTest, PlainCompletionMarksTheActAndKeepsTheHeroFrozen) {
  touch({orb(json::object())});
  // Completion falls between the checks at about 5.4 s and 5.6 s.
  seconds(5.4);
  EXPECT_FALSE(OrbScript::actcomp);
  seconds(0.2);
  EXPECT_TRUE(OrbScript::actcomp);
  EXPECT_TRUE(theOrb().Got);
  EXPECT_FALSE(OrbScript::touched);
  // Unlike the brief signal of an act change, this one is still up 3 s later.
  seconds(3);
  EXPECT_TRUE(OrbScript::actcomp);
  EXPECT_TRUE(hero().stop);
  EXPECT_EQ(active(), "Stage");
}

TEST_F(GoalOrbTest, AnOrbEndingItsActBlocksEveryOtherOrb) {
  // Two orbs side by side, both reached in one step: whichever hears first ends the act alone.
  touch({orb(json::object()), orb(json::object(), "Second", 4.2f)});
  // Counts the orbs that have vanished, from 0 to 2. The test needs exactly 1 and does not care
  // which, because contact order is not fixed.
  auto hidden = [&] {
    return (component<Sprite>("Orb").color.a == 0) + (component<Sprite>("Second").color.a == 0);
  };
  EXPECT_EQ(hidden(), 1);
  EXPECT_EQ(oneShots("coin"), 1);
  seconds(6);
  EXPECT_EQ(count("Clear"), 1);
  EXPECT_EQ(theOrb().Got + component<OrbScript>("Second").Got, 1);
  EXPECT_EQ(hidden(), 1);
}

TEST_F(GoalOrbTest, ReactsToTheHeroInItsInvulnerablePhase) {
  // Does not use touch(), because the tag has to change between the start and the contact.
  stage({orb(json::object())});
  frames(2);
  heroEntity().setTag("PlayerDamage");
  place({4, 0});
  step();
  frames(1);
  EXPECT_TRUE(OrbScript::touched);
}

}  // namespace
}  // namespace zop::test
