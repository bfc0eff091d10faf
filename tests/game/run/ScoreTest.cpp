/*
 * Plays stages with a live score counter and checks how points sent to it as messages reach the
 * total, the display and the pop-ups. The counter scales the points by the stored difficulty, adds
 * them to the class-wide score and to the preferences, and lets its text catch up over the next
 * frames. The pop-ups take the scaled points from the class-wide ScoreScript::upscore. Difficulty
 * and score have to be stored before the stage loads, because the counter picks them up when it
 * starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "game/run/ScoreUIevaluation.h"
#include "game/run/ScoreUInumber.h"
#include "tests/game/run/RunFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// send() looks the counter up by name and needs it to exist, so it can't be used in the scenes
// that remove the counter.
class ScoreTest : public RunFixture {
 protected:
  ScoreTest() { stage("L13"); }
  void send(const char* message, int points) { world().sendMessage(*world().find("Score"), message, Arg{points}); }
  ScoreScript& counter() { return component<ScoreScript>("Score"); }
};

// The factors are 1, 5, 10 and 15 for difficulties 0 to 3, and an unknown one such as -1 counts
// like 0. On difficulty 2 the stored 40 becomes 1040 after the first message and 2040 after the
// second.
TEST_F(ScoreTest, PointsScaleWithTheStoredDifficulty) {
  struct Case {
    int difficulty, point, added, step;
  };
  const Case cases[] = {{0, 100, 100, 10}, {1, 100, 500, 10}, {2, 100, 1000, 20}, {3, 100, 1500, 30}, {-1, 7, 7, 10}};
  boot(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    setLevel(prefs(), c.difficulty);
    CallStage1Script::level = 0;  // the stored difficulty counts, not the live one
    setScore(prefs(), 40);
    go("L13");
    send("ScoreUp", c.point);
    EXPECT_EQ(ScoreScript::score, 40 + c.added);
    EXPECT_EQ(score(prefs()), 40 + c.added);
    EXPECT_EQ(ScoreScript::upscore, c.added) << "for the pop-ups";
    EXPECT_EQ(counter().scoreupper, c.step);
    send("ScoreUpNotUI", c.point);
    EXPECT_EQ(ScoreScript::score, 40 + 2 * c.added);
    EXPECT_EQ(score(prefs()), 40 + 2 * c.added);
    EXPECT_EQ(ScoreScript::upscore, c.added) << "items leave the pop-up points alone";
  }
}

// With steps of 10, a gain of 100 shows 50 after the first frame, then 80, then 100. Only whole
// steps are taken, so 25 points end at 30 and stay there.
TEST_F(ScoreTest, DisplayCountsUpInWholeStepsUpToThreeAFrame) {
  struct Case {
    int difficulty, from, point;
    std::vector<const char*> shown;  // after each frame
  };
  const Case cases[] = {
      {0, 0, 100, {"50", "80", "100", "100"}},
      {2, 0, 10, {"100", "100"}},            // HARD: 100 points in steps of 20
      {0, 0, 25, {"30", "30"}},              // ends above the score by less than a step
      {0, 500, 0, {"500", "500"}},           // nothing to count
  };
  boot(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", " << c.point << " points");
    setLevel(prefs(), c.difficulty);
    setScore(prefs(), c.from);
    go("L13");
    send("ScoreUp", c.point);
    EXPECT_EQ(text("Score"), std::to_string(c.from)) << "nothing moves before the next frame";
    for (const char* s : c.shown) {
      frames(1);
      EXPECT_EQ(text("Score"), s);
    }
  }
}

TEST_F(ScoreTest, FirstActAndTitleStartTheScoreFromZero) {
  const std::pair<const char*, int> cases[] = {{"L13", 700}, {"L11", 0}, {"Title", 0}};
  stage("L11");
  // The title gets a counter of its own here; a bare room would have no Score entity to read or to
  // send points to.
  stage("Title");
  boot(0);
  for (auto [name, expected] : cases) {
    setScore(prefs(), 700);
    go(name);
    EXPECT_EQ(ScoreScript::score, expected) << name;
    EXPECT_EQ(score(prefs()), expected) << name;
    EXPECT_EQ(text("Score"), std::to_string(expected)) << name;
  }
  // This relies on Title being the last of the cases, as the message goes to the scene the loop
  // ended in.
  send("ScoreUp", 10);
  frames(1);
  EXPECT_EQ(ScoreScript::score, 0) << "the title keeps it at zero";
  EXPECT_EQ(text("Score"), "0");
}

TEST_F(ScoreTest, RunEndingScenesZeroTheScoreSaveAndRemoveTheCounter) {
  boot(0);
  for (const char* name : {"gameover", "L1001", "L9999"}) {
    stage(name);
    setScore(prefs(), 900);
    go(name);
    EXPECT_EQ(ScoreScript::score, 0) << name;
    EXPECT_EQ(world().find("Score"), nullptr) << name;
    // A second store opened on the same file sees what was really written, not the values the
    // running game holds in memory.
    PreferenceStore onDisk(temp.path() / "data" / std::string(kPreferenceFileName));
    EXPECT_EQ(score(onDisk), 0) << name << ": written to disk";
  }
}

class ScorePopupTest : public ScoreTest {
 protected:
  Entity& popup(const char* templateName) {
    Entity* e = world().spawn(templateName, {4, 5, 0});
    // A fatal ASSERT can't be used here, because googletest allows it only in functions that
    // return void.
    EXPECT_NE(e, nullptr) << templateName;
    return *e;
  }
};

TEST_F(ScorePopupTest, NumberShowsThePointsOfAScoreUpSentWithIt) {
  boot(0);
  setLevel(prefs(), 2);
  go("L13");
  // Held as a reference that can turn empty, since the test outlives the pop-up and asks at the
  // end whether it is gone.
  EntityRef plain = popup("UpScoreNumber").ref();
  Entity& black = popup("UpScoreNumber");
  black.get<ScoreUInumber>()->brack = true;
  frames(1);  // the pop-ups start just before the enemy's points arrive
  send("ScoreUp", 100);
  EXPECT_EQ(plain->get<Text>()->sortingLayer, "NEWUI");
  EXPECT_EQ(black.get<Text>()->color, (Color{0, 0, 0, 1}));
  EXPECT_NE(plain->get<Text>()->color, (Color{0, 0, 0, 1}));
  seconds(0.05);
  EXPECT_EQ(plain->get<Text>()->text, "1000");
  EXPECT_EQ(black.get<ScoreUInumber>()->upscore, 1000);

  float y = plain->transform().position().y;
  // These points would be worth 50 on this difficulty, but the number on show must not change.
  send("ScoreUpNotUI", 5);
  seconds(0.2);
  EXPECT_EQ(plain->get<Text>()->text, "1000");
  EXPECT_GT(plain->transform().position().y, y) << "it floats up";
  seconds(1);
  EXPECT_FALSE(plain.get()) << "and goes";
}

// The lower bounds are 5000, 10000 and 30000, and each belongs to the higher word. Below 5000 the
// sprite has no frame, which the test reads as an empty name.
TEST_F(ScorePopupTest, EvaluationShowsTheWordThePointsEarn) {
  const std::pair<int, const char*> cases[] = {{4999, ""},          {5000, "cool"},       {9999, "cool"},
                                               {10000, "great"},     {29999, "great"},     {30000, "fantastic"},
                                               {250000, "fantastic"}};
  boot(0);
  go("L13");
  for (auto [points, word] : cases) {
    ScoreScript::upscore = points;
    Entity& e = popup("UpScore");
    frames(1);
    Entity& evaluation = e.transform().children().at(0)->entity();
    const SpriteFrame* shown = evaluation.get<Sprite>()->sprite.frame;
    EXPECT_EQ(shown ? shown->name : "", word) << points;
    EXPECT_EQ(evaluation.get<ScoreUIevaluation>()->upscore, points);
  }
}

}  // namespace
}  // namespace zop::test
