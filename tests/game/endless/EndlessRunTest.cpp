/*
 * Tests the endless run first as plain numbers and then as a running scene. The scene tests
 * declare segment templates, pass the manager's fields to run as JSON and move the camera with
 * cameraAt. The camera's offset gives the distance, the distance gives the level, and the level
 * sets how many template kinds may be drawn. Distance, level and last ground height are static
 * members, read without an entity. The final part feeds in fields that contradict each other and
 * checks both the logged line and the ground that still appears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/Text.h"
#include "game/frame/SaveKeys.h"
#include "tests/game/endless/EndlessStage.h"

namespace zop::test {
namespace {

using json = nlohmann::json;
using M = EndlessManagerScript;

// ---- distance and level, as numbers

TEST(EndlessDistance, RoundsTheProductHalfToEven) {
  // The offset whose product is exactly 2.5 in the game's floats.
  const float third = 1.0f / 3.0f;
  // Guards the tie case below: if this product were not exactly 2.5, that case would no longer
  // test a tie.
  ASSERT_EQ(third * 7.5f, 2.5f);
  // The results match the offset times 7.5, rounded to a whole number and divided by 10. Offset 1
  // gives 7.5, then 8, then 0.8 m; a third gives 2.5, which goes down to the even 2, so 0.2 m.
  struct Case {
    float offset, metres;
  } cases[] = {{0, 0}, {1, 0.8f}, {third, 0.2f}, {3.5f / 7.5f, 0.4f},
               {0.7f / 1.5f, 0.4f},  // 3.5 goes up to the even 4
               {-1, -0.8f}, {100, 75}, {1.0f / 15, 0.0f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(M::distanceFor(c.offset), c.metres) << c.offset;
}

// The level counts the full lengths covered: 499.9 / 250 gives 1, and 75 / 25 gives 3. Just before
// the start, -0.8 m still gives 0 rather than -1. A length of 0 and a distance that is not a
// number give 0, and huge results stop at one billion either way.
TEST(EndlessDistance, LevelsStepEveryLevelUpLength) {
  struct Case {
    float metres;
    int length, level;
  } cases[] = {{0, 250, 0}, {249.9f, 250, 0}, {250, 250, 1}, {499.9f, 250, 1}, {500, 250, 2},
               {-0.8f, 250, 0}, {1000, 0, 0}, {75, 25, 3},
               // a distance past what the game can reach still gives a level
               {INFINITY, 250, 1000000000}, {-INFINITY, 250, -1000000000}, {NAN, 250, 0},
               {3e38f, 1, 1000000000}};
  for (auto c : cases) EXPECT_EQ(M::levelFor(c.metres, c.length), c.level) << c.metres << " / " << c.length;
}

// The sign has to be judged after rounding: -0.04 is below zero, but its one-decimal text is zero.
TEST(EndlessDistance, MetresShowOneDecimal) {
  EXPECT_EQ(M::metres(123.4f), "123.4m");
  EXPECT_EQ(M::metres(57), "57.0m");
  EXPECT_EQ(M::metres(-0.8f), "-0.8m");
  EXPECT_EQ(M::metres(-0.0f), "0.0m") << "zero has no sign";
  EXPECT_EQ(M::metres(-0.04f), "0.0m") << "nor has what rounds to it";
}

TEST(EndlessDistance, JustShortOfTheStartIsZeroWithoutASign) {
  // Products that round to zero from below: -0.075, and -0.5 (a tie, to the even zero).
  for (float offset : {-0.01f, -1.0f / 15}) {
    const float d = M::distanceFor(offset);
    EXPECT_EQ(d, 0) << offset;
    // The comparison above also accepts negative zero, so the sign bit is checked on its own.
    EXPECT_FALSE(std::signbit(d)) << offset;
  }
}

// The step is added first, then the bounds apply: 2.5 + 1 = 3.5 becomes 3. With crossed bounds, 0
// + 1 = 1 passes the upper bound 3 and is then raised to the lower bound 5.
TEST(EndlessGroundWalk, StaysInsideTheBounds) {
  EXPECT_EQ(EndlessGround::walk(2.5f, 1, -3, 3), 3) << "above the top: the top";
  EXPECT_EQ(EndlessGround::walk(-2.5f, -1, -3, 3), -3) << "below the bottom: the bottom";
  EXPECT_EQ(EndlessGround::walk(0, 1, -3, 3), 1);
  EXPECT_EQ(EndlessGround::walk(0, 1, 5, 3), 5) << "crossed bounds: the lower one is tested last";
}

// ---- the running scene

class EndlessRunTest : public EndlessStage {};

TEST_F(EndlessRunTest, CameraGivesDistanceTextsAndStageLabel) {
  segment({.name = "Seg"});
  // The stage number given here is the one shown in the level label; it is separate from the level
  // that grows with distance.
  run({{"EndlessGround", {"Seg"}}, {"EndlessGroundWidth", {20}}, {"このシーンのレベル", 3}});
  frames(1);
  EXPECT_EQ(M::ThisStageLevel, 3);
  EXPECT_EQ(text("level"), "LEVEL-3");
  EXPECT_FLOAT_EQ(M::到達距離, 0);
  cameraAt(-0.01f);  // the camera a hair short of the start
  EXPECT_EQ(text("score"), "0.0m");
  EXPECT_EQ(text("result"), "YOUR SCORE：0.0m");
  // cameraAt takes an offset from the camera's starting place, not a world position, and
  // MainCameraX holds that same offset.
  cameraAt(1);  // camera x 15.06
  EXPECT_FLOAT_EQ(M::MainCameraX, 1);
  EXPECT_FLOAT_EQ(M::到達距離, 0.8f);
  EXPECT_EQ(text("score"), "0.8m");
  EXPECT_EQ(text("result"), "YOUR SCORE：0.8m");
  // Nothing was stored for this stage, so the best follows the distance from the first metre on.
  EXPECT_EQ(text("hi"), "0.8m");
}

TEST_F(EndlessRunTest, LevelFollowsDistance) {
  segment({.name = "Seg"});
  run({{"EndlessGround", {"Seg"}}, {"EndlessGroundWidth", {20}}});
  // An offset of -20 is 15 m before the start.
  cameraAt(-20);
  EXPECT_LT(M::到達距離, 0);
  EXPECT_EQ(M::Level, 0) << "before the start the level is 0";
  // One unit of offset is 0.75 m, so dividing by 0.75 turns the wanted metres into an offset.
  cameraAt(249.9f / 0.75f);
  EXPECT_EQ(M::Level, 0);
  // The extra 0.01 keeps float rounding from landing just below the 250 m step.
  cameraAt(250 / 0.75f + 0.01f);
  EXPECT_EQ(M::Level, 1);
  cameraAt(500 / 0.75f + 0.01f);
  EXPECT_EQ(M::Level, 2);
}

// The count is the initial 2 plus 3 for each level, at most the 6 templates: 5 at level 1, and 8
// cut to 6 at level 2.
TEST_F(EndlessRunTest, KindsGrowWithLevelUpToTheTemplateCount) {
  for (int i = 0; i < 6; ++i) segment({.name = "Seg" + std::to_string(i)});
  run({{"EndlessGround", {"Seg0", "Seg1", "Seg2", "Seg3", "Seg4", "Seg5"}},
       {"EndlessGroundWidth", {20, 20, 20, 20, 20, 20}},
       {"初期プレハブの種類", 2},
       {"種類増加変位", 3}});
  frames(1);
  EXPECT_EQ(manager().プレハブの種類, 2);
  // At level 0 only the first two templates are ever drawn.
  std::set<std::string> drawn;
  for (int i = 0; i < 12; ++i) {  // 240 units: 180 m, still level 0
    // Leaves 34 units of ground ahead, one less than the 35 the run keeps, so each pass makes one
    // more segment due.
    cameraAt(manager().次X座標 - 34);
    ASSERT_LT(manager().Next, 2);
  }
  // Both names must turn up, so a run that kept repeating one template would fail too.
  for (Entity* s : segments()) drawn.insert(s->name());
  EXPECT_EQ(drawn, (std::set<std::string>{"Seg0", "Seg1"}));
  cameraAt(250 / 0.75f + 0.01f);
  EXPECT_EQ(manager().プレハブの種類, 5);
  cameraAt(500 / 0.75f + 0.01f);
  EXPECT_EQ(manager().プレハブの種類, 6);
  cameraAt(2000 / 0.75f);
  EXPECT_EQ(manager().プレハブの種類, 6) << "capped at the number of templates";
}

// Next is 1, so the first segment is Seg1 at 0 and the second follows at 30, its width. The choice
// of the second one is left to the run, so only its place is checked.
TEST_F(EndlessRunTest, SpawnsAheadOnePerFrameAndTheFirstIsTheScenesChoice) {
  segment({.name = "Seg0"});
  segment({.name = "Seg1"});
  run({{"EndlessGround", {"Seg0", "Seg1"}}, {"EndlessGroundWidth", {20, 30}}, {"Next", 1},
       {"初期プレハブの種類", 2}, {"次X座標", 0}});
  size_t before = segments().size();
  for (int i = 0; i < 8; ++i) {
    frames(1);
    EXPECT_LE(segments().size(), before + 1) << "at most one a frame";
    before = segments().size();
  }
  std::vector<Entity*> segs = segments();
  ASSERT_GE(segs.size(), 2u);
  EXPECT_EQ(segs[0]->name(), "Seg1");
  EXPECT_EQ(segs[0]->transform().position().x, 0);
  EXPECT_EQ(segs[1]->transform().position().x, 30) << "placed after the first one's width";
  EXPECT_GE(manager().次X座標, 35) << "the ground now reaches 35 past the camera";
  // 30 is the larger of the two widths. If taking it off still left 35 or more, the last segment
  // would have been spawned without need.
  EXPECT_LT(manager().次X座標 - 30, 35);
  frames(3);
  EXPECT_EQ(segments().size(), before) << "nothing more until the camera moves";
}

// The bounds are narrow against steps of up to 3 either way, so the walk meets them often in its
// 60 pieces.
TEST_F(EndlessRunTest, SegmentHeightsWalkWithinBoundsAndContinue) {
  segment({.name = "Wild", .pieces = 30, .lower = -2, .upper = 2.5f, .stepDown = -3, .stepUp = 3});
  run({{"EndlessGround", {"Wild"}}, {"EndlessGroundWidth", {20}}, {"初期プレハブの種類", 1}, {"次X座標", 0}});
  frames(3);  // two spawned, each started the frame after
  std::vector<Entity*> segs = segments();
  ASSERT_EQ(segs.size(), 2u);
  std::set<float> heights;
  // The walk begins at height 0. The variable is carried over from one segment to the next, so the
  // first piece of the second segment is measured against the last piece of the first.
  float last = 0;
  for (Entity* s : segs) {
    EXPECT_LE(std::fabs(s->transform().children()[0]->position().y - last), 3.0f) << "continues the walk";
    for (Transform* piece : s->transform().children()) {
      const float y = piece->position().y;
      EXPECT_GE(y, -2);
      EXPECT_LE(y, 2.5f);
      heights.insert(y);
      last = y;
    }
    EXPECT_EQ(s->get<EndlessGround>()->現在の高さ, s->transform().children().back()->position().y);
  }
  // This static value hands the height on to the next segment, so it must equal the last piece
  // placed.
  EXPECT_EQ(M::LastGroundY, last);
  // Guards against a walk that stands still, which would pass the bounds checks above.
  EXPECT_GT(heights.size(), 5u) << "the heights do vary";
}

// Both step limits are positive, so the ground can only rise. Even the smallest step, 0.5, reaches
// the bound 4 after 8 pieces, and there are 12. The width of 60 covers the look-ahead with a
// single segment.
TEST_F(EndlessRunTest, AnUpwardWalkClimbsToTheBoundAndStays) {
  segment({.name = "Up", .pieces = 12, .lower = -3, .upper = 4, .stepDown = 0.5f, .stepUp = 1});
  run({{"EndlessGround", {"Up"}}, {"EndlessGroundWidth", {60}}, {"初期プレハブの種類", 1}, {"次X座標", 0}});
  frames(2);
  auto& pieces = segments()[0]->transform().children();
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_GE(pieces[i]->position().y, pieces[i - 1]->position().y);
  EXPECT_EQ(pieces.back()->position().y, 4);
}

TEST_F(EndlessRunTest, EnemiesBelowTheirLevelAreRemoved) {
  // Four enemies but three levels: the fourth has no level to check and stays.
  segment({.name = "Foes", .pieces = 4, .enemyLevels = {0, 1, 2}, .enemies = 4});
  // The first segment is placed at 350, out of reach at the start, so that it spawns when the run
  // is already at level 1. Enemies with levels 0 and 1 then stay and the one with level 2 goes.
  run({{"EndlessGround", {"Foes"}}, {"EndlessGroundWidth", {20}}, {"初期プレハブの種類", 1}, {"次X座標", 350}});
  cameraAt(250 / 0.75f + 1);  // level 1, and the first segment is due
  ASSERT_EQ(M::Level, 1);
  // The segment starts the frame after it is spawned, and that is when its enemies are checked.
  frames(1);
  ASSERT_EQ(segments().size(), 1u);
  EXPECT_NE(world().find("Foe0"), nullptr);
  EXPECT_NE(world().find("Foe1"), nullptr);
  EXPECT_EQ(world().find("Foe2"), nullptr) << "its level 2 is above the run's";
  EXPECT_NE(world().find("Foe3"), nullptr);
  EXPECT_TRUE(logged("EndlessGround on Foes: 4 enemies but 3 enemy levels; only the first 3 are checked"));
}

// A width of 1000 keeps a second segment from appearing. The one at 50 is due at offset 16, as 16
// + 35 passes 50. It is 99.9 behind at offset 149.9 and 100.5 behind at 150.5.
TEST_F(EndlessRunTest, SegmentsGoOneHundredUnitsBehind) {
  segment({.name = "Seg"});
  run({{"EndlessGround", {"Seg"}}, {"EndlessGroundWidth", {1000}}, {"初期プレハブの種類", 1}, {"次X座標", 50}});
  cameraAt(16);
  ASSERT_EQ(segments().size(), 1u);
  cameraAt(149.9f);
  EXPECT_EQ(segments().size(), 1u) << "not yet 100 behind";
  cameraAt(150.5f);
  frames(1);
  EXPECT_TRUE(segments().empty());
}

TEST_F(EndlessRunTest, TheBestIsStoredOnlyWhileBeaten) {
  segment({.name = "Seg"});
  scene("Empty");
  // An empty scene is started just to reach the stored preferences. That game is dropped again
  // before the real run, whose manager must find the best already stored when it starts.
  start("Empty");
  savekeys::setEndlessBest(prefs(), 2, 10);
  host.reset();
  run({{"EndlessGround", {"Seg"}}, {"EndlessGroundWidth", {20}}, {"このシーンのレベル", 2}});
  frames(1);
  EXPECT_FLOAT_EQ(manager().最高距離, 10);
  cameraAt(5 / 0.75f);
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 2), 10) << "5 m does not beat 10 m";
  EXPECT_EQ(text("hi"), "10.0m");
  cameraAt(12 / 0.75f);
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 2), 12);
  // The distance falls from 12 m to 8 m, but the stored best and its text must stay at 12.
  cameraAt(8 / 0.75f);
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 2), 12) << "going back keeps the best";
  EXPECT_EQ(text("hi"), "12.0m");
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 1), 0) << "other stages untouched";
}

TEST_F(EndlessRunTest, TheDebugStageResetsOnlyItsOwnBestAndShowsTheReadOut) {
  // With both steps at 0 the ground stays at height 0, which makes the read-out below predictable.
  segment({.name = "Flat", .stepDown = 0, .stepUp = 0});
  scene("Empty");
  start("Empty");
  savekeys::setEndlessBest(prefs(), 0, 99);
  savekeys::setEndlessBest(prefs(), 1, 55);
  host.reset();
  run({{"EndlessGround", {"Flat"}}, {"EndlessGroundWidth", {20}}, {"このシーンのレベル", 0}, {"Debug", true},
       {"初期プレハブの種類", 1}});
  frames(1);
  EXPECT_FLOAT_EQ(manager().最高距離, 0);
  // The reset must reach the stored value as well as the manager's own field.
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 0), 0);
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 1), 55) << "a real stage's best survives";
  cameraAt(1);
  EXPECT_FLOAT_EQ(savekeys::endlessBest(prefs(), 0), 0.8f) << "moving forward overwrites it";
  EXPECT_EQ(text("dbg"), "DEBUG UI\nNOW CAMERA x = 1\nLAST GROUND y = 0\nNEXT PREFAB = 0\nLEVEL = 0\n種類 = 1");
}

// In a vertical run the same fields work along the y axis: the first segment starts at y = 3, and
// the height walk moves the pieces along x instead.
TEST_F(EndlessRunTest, AVerticalRunUsesTheCamerasHeightAndShiftsPiecesSideways) {
  segment({.name = "Up", .pieces = 4, .spacing = 3, .lower = -6, .upper = 6, .stepDown = -4, .stepUp = 4,
           .vertical = true});
  run({{"EndlessGround", {"Up"}}, {"EndlessGroundWidth", {12}}, {"初期プレハブの種類", 1}, {"次X座標", 3}},
      /*vertical=*/true);
  frames(1);
  EXPECT_FLOAT_EQ(M::MainCameraX, 0);
  std::vector<Entity*> segs = segments();
  ASSERT_FALSE(segs.empty());
  EXPECT_EQ(segs[0]->transform().position(), (Vec3{0, 3, 0}));
  // The first piece sits at the segment's own place and the others follow 3 apart: 3, 6, 9 and 12.
  float y = 3;
  for (Transform* piece : segs[0]->transform().children()) {
    EXPECT_FLOAT_EQ(piece->position().y, y) << "pieces keep their place along the run";
    EXPECT_LE(std::fabs(piece->position().x), 6);
    y += 3;
  }
  cameraAt(10, true);
  EXPECT_FLOAT_EQ(M::MainCameraX, 10);
  EXPECT_FLOAT_EQ(M::到達距離, 7.5f);
  for (Entity* s : segments()) EXPECT_EQ(s->transform().position().x, 0) << "every segment goes up the y axis";
  // 104 - 3 = 101, so the first segment is past the limit of 100 and must be gone.
  cameraAt(104, true);
  frames(1);
  for (Entity* s : segments()) EXPECT_GT(s->transform().position().y, 3) << "the first one went 100 behind";
}

// ---- scene data that does not fit together

struct BadData {
  // Becomes part of the test's name, so it must be unique among the cases and use only letters,
  // digits and underscores.
  const char* name;
  json fields;
  const char* logLine;
  std::vector<std::string> spawned;  ///< segment names spawned in the first frames
};

class EndlessBadDataTest : public EndlessStage, public ::testing::WithParamInterface<BadData> {};

// Each case must do two things: log its line once the run has started and go on with the data that
// can still be used.
TEST_P(EndlessBadDataTest, IsLoggedAndTheRunUsesWhatFits) {
  segment({.name = "Seg0"});
  segment({.name = "Seg1"});
  json f = GetParam().fields;
  // The first place is the same for all cases, so each case lists just the fields that matter to
  // it.
  f["次X座標"] = 0;
  run(f);
  // One segment comes per frame. With widths of 10 they land at 0, 10, 20 and 30, all below the
  // look-ahead of 35, which gives the four names a case expects.
  frames(4);
  EXPECT_TRUE(logged(GetParam().logLine)) << GetParam().logLine;
  std::vector<std::string> names;
  for (Entity* s : segments()) names.push_back(s->name());
  EXPECT_EQ(names, GetParam().spawned);
  cameraAt(400);  // far on: still no reading past a list
  // No case has more than two templates, so a larger index would point past the list.
  EXPECT_LE(manager().Next, 1);
}

// Lists of unequal length are cut to the shorter one: with two templates and one width, Seg0 alone
// is used although two kinds are asked for. A Next of 7 falls back to 0. Without templates nothing
// is spawned, but the run goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessBadDataTest,
    ::testing::Values(
        BadData{"NoKinds", {{"EndlessGround", {"Seg0", "Seg1"}}, {"EndlessGroundWidth", {10, 10}}},
                "EndlessManagerScript on Manager: no template kinds; the first template repeats",
                {"Seg0", "Seg0", "Seg0", "Seg0"}},
        BadData{"FewerWidths", {{"EndlessGround", {"Seg0", "Seg1"}}, {"EndlessGroundWidth", {10}}, {"初期プレハブの種類", 2}},
                "EndlessManagerScript on Manager: 2 ground templates but 1 widths; using the first 1",
                {"Seg0", "Seg0", "Seg0", "Seg0"}},
        BadData{"FewerTemplates", {{"EndlessGround", {"Seg1"}}, {"EndlessGroundWidth", {10, 10, 10}}, {"初期プレハブの種類", 3}},
                "EndlessManagerScript on Manager: 1 ground templates but 3 widths; using the first 1",
                {"Seg1", "Seg1", "Seg1", "Seg1"}},
        BadData{"NoTemplates", {{"EndlessGround", json::array()}, {"EndlessGroundWidth", json::array()}, {"初期プレハブの種類", 2}},
                "EndlessManagerScript on Manager: no ground templates; no ground is generated", {}},
        BadData{"NextPastTheList", {{"EndlessGround", {"Seg0", "Seg1"}}, {"EndlessGroundWidth", {10, 10}}, {"Next", 7}},
                "EndlessManagerScript on Manager: Next 7 is past the templates; starting from 0",
                {"Seg0", "Seg0", "Seg0", "Seg0"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zop::test
