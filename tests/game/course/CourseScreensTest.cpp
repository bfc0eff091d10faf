// The course screens over the game's own assets: a course built from a slot is played to its
// goal, and the slot-choice screen names each slot and previews the one chosen.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Interface.h"
#include "game/course/CourseMakeManager.h"
#include "game/course/CourseProPreview.h"
#include "game/player/Player.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/Enemy2Script.h"
#include "game/stage/GENSYOKUBlockScript.h"
#include "game/stage/ItemScript.h"
#include "game/stage/OrbScript.h"
#include "game/stage/壊れるブロックScript.h"
#include "tests/game/course/CourseTestSupport.h"

namespace zop::test {
namespace {

// Codes of the course screens' table (docs/courses.md).
constexpr int kGround = 1, kBreak = 2, kSwitch = 6, kWater = 9, kAntiGravity = 10, kCoin = 11, kWalker = 13, kFlyer = 14, kGate = 7, kGoal = 15, kStart = 16;

// Plays courses with the game's real scenes and templates. `play` puts the string into slot 2 and
// opens a play screen, and `floor` gives the ground to which a test adds its own cells. A failed
// ASSERT inside `play` ends only `play`, so the calling test runs on.
class CourseScreensTest : public CourseFixture {
 protected:
  void play(const std::string& text, const std::string& screen = "CourseMakePlay") {
    startOwnAssets("CourseMakePlay");
    // Storing must come before `enter`, because the screen builds its cells from the current slot
    // as it starts.
    storeCourse(2, text);
    enter(screen);
    ASSERT_EQ(active(), screen);
  }
  Vec3 heroAt() { return world().findWithTag("Player")->transform().position(); }
  static std::map<std::pair<int, int>, int> floor(int from, int to, int y) {
    std::map<std::pair<int, int>, int> cells;
    for (int x = from; x <= to; ++x) cells[{x, y}] = kGround;
    return cells;
  }
};

TEST_F(CourseScreensTest, WalkingIntoTheGoalEndsTheCourse) {
  for (const char* screen : {"CourseMakePlay", "CourseMakePlayOnline"}) {
    SCOPED_TRACE(screen);
    auto cells = floor(0, 20, 0);
    cells[{8, 1}] = kGoal;
    play(courseString(cells), screen);
    seconds(1);
    // A cell is centred on its coordinates, so ground in row 0 has its top at 0.5, and the hero's
    // position is measured at his feet.
    EXPECT_NEAR(heroAt().y, 0.5f, 0.05f) << "the hero stands on the built ground";
    EXPECT_NE(world().find("StageHUD"), nullptr);
    host->input().setAxis("Horizontal", 1);
    seconds(2);
    host->input().setAxis("Horizontal", 0);
    EXPECT_TRUE(OrbScript::touched) << "the goal cell's orb was reached";
    EXPECT_TRUE(world().findWithTag("Player")->get<Player>()->stop) << "and the hero stopped there";
    // The second screen needs a game of its own, without the goal state and the hero of the first.
    host.reset();
  }
}

TEST_F(CourseScreensTest, ClearingAnOwnCourseReturnsToTheSlotScreen) {
  auto cells = floor(0, 10, 0);
  cells[{3, 1}] = kGoal;
  play(courseString(cells));
  host->input().setAxis("Horizontal", 1);
  seconds(1.5);
  ASSERT_TRUE(OrbScript::touched);
  // The axis stays held while the goal's ending runs, so input during that time must not keep the
  // game from changing screens.
  seconds(8.5);
  EXPECT_EQ(active(), "TitleEditDataSelect");
}

TEST_F(CourseScreensTest, TheStartCellPlacesTheHeroAndItsCamera) {
  auto cells = floor(40, 50, 10);
  // The start is one cell above the floor in row 10, so the hero drops to that row's top edge at
  // 10.5.
  cells[{45, 11}] = kStart;
  play(courseString(cells));
  seconds(1);
  EXPECT_NEAR(heroAt().x, 45, 0.05f);
  EXPECT_NEAR(heroAt().y, 10.5f, 0.05f) << "landed on the floor under the start";
  const Vec3 cam = world().findWithTag("MainCamera")->transform().position();
  EXPECT_NEAR(cam.x, 46.5f, 1.0f) << "the camera came along";
}

TEST_F(CourseScreensTest, EachGateOpensWithTheNearestSwitch) {
  auto cells = floor(0, 30, 0);
  // The gate at (6, 3) is 4 columns from the switch at (2, 1) and 19 from the other. The gate at
  // (20, 3) is 5 columns from (25, 1) and 18 from the first. Wiring both gates to one switch, or
  // pairing them crosswise, would fail.
  cells[{2, 1}] = kSwitch;
  cells[{6, 3}] = kGate;
  cells[{25, 1}] = kSwitch;
  cells[{20, 3}] = kGate;
  play(courseString(cells));
  frames(1);
  EXPECT_EQ(component<GENSYOKUBlockScript>("6,3").Button.get(), world().find("2,1"));
  EXPECT_EQ(component<GENSYOKUBlockScript>("20,3").Button.get(), world().find("25,1"));
  EXPECT_FALSE(logged("GENSYOKUBlockScript: '6,3' has no switch wired; it stays as it is"));
  // The hero walks onto the first switch: its gate opens, the far one stays shut.
  host->input().setAxis("Horizontal", 1);
  seconds(0.3);
  host->input().setAxis("Horizontal", 0);
  // The hero stands still for this time, which lets the gate react to the switch he has reached.
  seconds(0.3);
  EXPECT_TRUE(component<GENSYOKUBlockScript>("6,3").open);
  EXPECT_FALSE(component<GENSYOKUBlockScript>("20,3").open);
}

TEST_F(CourseScreensTest, BuiltObjectsReachTheScreensHealthBarAndCounters) {
  auto cells = floor(0, 30, 0);
  cells[{4, 1}] = kCoin;
  cells[{5, 4}] = kBreak;
  cells[{20, 1}] = kWalker;
  cells[{24, 5}] = kFlyer;
  cells[{28, 1}] = kGoal;
  play(courseString(cells));
  Entity* hp = world().find("Hp");
  Entity* score = world().find("Score");
  ASSERT_NE(hp, nullptr);
  // Addresses are compared, so a built object must point at the very health bar of this screen,
  // not at another one of the same name.
  EXPECT_EQ(&component<Enemy1Script>("20,1").lifeScript->entity(), hp);
  EXPECT_EQ(component<Enemy1Script>("20,1").Score.get(), score);
  EXPECT_EQ(&component<Enemy2Script>("24,5").lifeScript->entity(), hp);
  EXPECT_EQ(component<ItemScript>("4,1").Coin.get(), world().find("Coin"));
  EXPECT_EQ(component<ItemScript>("4,1").Score.get(), score);
  EXPECT_EQ(component<壊れるブロックScript>("5,4").Score.get(), score);
  EXPECT_EQ(&component<OrbScript>("28,1").lifeScript->entity(), hp);
  EXPECT_FALSE(logged("Enemy1Script: '20,1' has no lifeScript; it cannot hurt the hero"));
}

TEST_F(CourseScreensTest, ZoneCellsCountAsOneZoneAcrossTheirBorders) {
  // Water two cells deep; anti-gravity ten cells up to a ceiling, where the flipped hero walks.
  struct Case { const char* what; int code; int top; int Player::*count; };
  // The member pointer picks the counter under test, so both zones run through the same body.
  for (Case c : {Case{"water", kWater, 2, &Player::触れている水の数},
                 Case{"anti-gravity", kAntiGravity, 10, &Player::触れている反重力の数}}) {
    SCOPED_TRACE(c.what);
    auto cells = floor(0, 30, 0);
    for (int x = 5; x <= 9; ++x)
      for (int y = 1; y <= c.top; ++y) cells[{x, y}] = c.code;
    // The ceiling lies right above the zone and reaches two columns past it on both sides, so a
    // hero flipped by anti-gravity has something to walk on as he enters and leaves.
    for (int x = 3; x <= 11; ++x) cells[{x, c.top + 1}] = kGround;
    play(courseString(cells));
    Player& hero = *world().findWithTag("Player")->get<Player>();
    host->input().setAxis("Horizontal", 1);
    int inside = 0, uncounted = 0;
    // The frame limit ends the loop if the hero gets stuck before x = 12. The checks below then
    // report it instead of the test hanging.
    for (int f = 0; f < 300 && heroAt().x < 12; ++f) {
      frames(1);
      // Well inside the zone's columns, whichever cells the hero straddles, it is in the zone.
      if (heroAt().x > 5.6f && heroAt().x < 8.4f) {
        ++inside;
        // Counts the frames in which the counter fell below 1. That would happen if leaving one
        // cell were counted before entering its neighbour, and the hero would drop out of the zone
        // for a moment.
        uncounted += hero.*c.count < 1;
      }
    }
    host->input().setAxis("Horizontal", 0);
    // Without this the next check could pass emptily: a hero who never got inside has no uncounted
    // frames either.
    EXPECT_GT(inside, 10) << "the hero crossed the zone";
    EXPECT_EQ(uncounted, 0);
    seconds(1);
    EXPECT_GE(heroAt().x, 10.5f) << "the hero got through";
    // A count left above 0 would keep the zone's effect on the hero after he is out, so each entry
    // needs its matching exit.
    EXPECT_EQ(hero.*c.count, 0) << "out of the zone, no cell is still counted";
    host.reset();
  }
}

TEST_F(CourseScreensTest, TheSlotScreenNamesEachSlotAndPreviewsTheChosenOne) {
  startOwnAssets("CourseMakePlay");
  prefs().setString("MakeName1", "はじめの一歩");
  prefs().setString("MakeName3", "たきのぼり");
  prefs().setString("Make3", courseString({{{4, 2}, kGround}}));
  prefs().setInt("MakeData", 1);
  enter("TitleEditDataSelect");
  ASSERT_EQ(active(), "TitleEditDataSelect");
  struct Case { const char* slot; const char* label; };
  for (Case c : {Case{"Slot1", "1: はじめの一歩"}, Case{"Slot2", "2: NoName"}, Case{"Slot3", "3: たきのぼり"}}) {
    SCOPED_TRACE(c.slot);
    // The label is the slot's first child, so the order of children in the scene matters here.
    EXPECT_EQ(world().find(c.slot)->transform().children()[0]->entity().get<Text>()->text, c.label);
  }
  EXPECT_EQ(component<Text>("CourseName").text, "コース名:はじめの一歩") << "the current slot at first";

  component<Button>("Slot3").Click();
  EXPECT_EQ(prefs().getInt("MakeData", 0), 3);
  EXPECT_EQ(component<Text>("CourseName").text, "コース名:たきのぼり");
  // The name changes with the click, but the mini-map is fed over many steps, so the loading sign
  // and its cells are checked later.
  seconds(1);
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());
  EXPECT_EQ(component<CourseProPreview>("Map").block[4][2], kGround);
}

TEST_F(CourseScreensTest, TheEditorPaintsTestPlaysToTheGoalAndSaves) {
  startOwnAssets("CourseMakePlay");
  storeCourse(2, "");
  enter("TitleEditDataSelect");
  component<Button>("Edit").Click();
  frames(2);
  ASSERT_EQ(active(), "CourseMakeSet");
  auto& m = *world().findComponent<CourseMakeManager>();
  const Camera& cam = *m.mainCamera.get()->get<Camera>();
  // Press and release each get a frame of their own, as a press undone within one frame could not
  // be seen.
  const auto click = [&](Vec2 canvas) {
    host->input().setPointer(canvas, true);
    frames(1);
    host->input().setPointer(canvas, false);
    frames(1);
  };
  // The pointer takes canvas units while the camera answers in screen pixels, hence the division
  // by the canvas scale.
  const auto canvasOf = [&](int x, int y) {
    return cam.worldToScreen({static_cast<float>(x), static_cast<float>(y)}) / CanvasScaler::scale(cam.screenSize());
  };
  // A palette button is clicked, not painted through.
  click(host->ui().rectOf(*world().find("Block1")).centre());
  EXPECT_EQ(m.生成するブロックの種類, kGround);
  // The cell under the pointer must stay empty although the button lies above it.
  EXPECT_EQ(m.blockXY種類->at(m.x, m.y), 0);
  // A floor dragged along row 0, then a goal.
  host->input().setPointer(canvasOf(0, 0), true);
  frames(1);
  // The pointer jumps from column 0 to 12 within one frame, so the editor has to fill the 11 cells
  // between by itself.
  host->input().setPointer(canvasOf(12, 0), true);
  frames(1);
  host->input().setPointer(canvasOf(12, 0), false);
  frames(1);
  component<Button>("Block15").Click();
  click(canvasOf(6, 1));
  for (int x = 0; x <= 12; ++x) EXPECT_EQ(m.blockXY種類->at(x, 0), kGround) << x;
  EXPECT_EQ(m.blockXY種類->at(6, 1), kGoal);

  component<Button>("Play").Click();
  frames(2);
  ASSERT_EQ(active(), "CourseMakePlay");
  host->input().setAxis("Horizontal", 1);
  seconds(1.5);
  host->input().setAxis("Horizontal", 0);
  ASSERT_TRUE(OrbScript::touched) << "the unsaved course is playable to its goal";
  seconds(8.5);
  ASSERT_EQ(active(), "CourseMakeSet") << "a test play's goal leads back to the editor";
  // The editor screen was loaded anew, so its manager is looked up again; `m` belongs to the one
  // that was left.
  auto& back = *world().findComponent<CourseMakeManager>();
  EXPECT_EQ(back.blockXY種類->at(6, 1), kGoal);
  // The fallback "<absent>" tells a missing key from the empty string stored at the beginning.
  EXPECT_EQ(prefs().getString("Make2", "<absent>"), "") << "nothing saved yet";
  component<Button>("Save").Click();
  // The grids are compared first; the length then shows that the full form was stored, since a
  // short string could hold this small course too.
  EXPECT_EQ(course::read(prefs().getString("Make2", "")), *back.blockXY種類);
  EXPECT_EQ(prefs().getString("Make2", "").size(), static_cast<size_t>(course::kFullLength));
}

}  // namespace
}  // namespace zop::test
