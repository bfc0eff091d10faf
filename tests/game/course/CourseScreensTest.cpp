// The course screens over the game's own assets: a course built from a slot is played to its
// goal, and the slot-choice screen names each slot and previews the one chosen.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Interface.h"
#include "game/course/CourseHeroStart.h"
#include "game/course/CourseMakeManager.h"
#include "game/course/CourseTestPlay.h"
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

class CourseScreensTest : public CourseFixture {
 protected:
  // Stores the course in slot 2 and makes that slot current before the screen is loaded, so the
  // screen finds it when it starts. The asserted scene name catches a load that led elsewhere. A
  // failed ASSERT leaves only this helper; the test that called it runs on.
  void play(const std::string& text, const std::string& screen = "CourseMakePlay") {
    startOwnAssets("CourseMakePlay");
    storeCourse(2, text);
    enter(screen);
    ASSERT_EQ(active(), screen);
  }
  // Looks the hero up anew on each call, so it stays right after a scene change. It dereferences
  // the result, so a screen with a hero must be active.
  Vec3 heroAt() { return world().findWithTag("Player")->transform().position(); }
  // Both ends are included: floor(0, 20, 0) gives 21 ground cells.
  static std::map<std::pair<int, int>, int> floor(int from, int to, int y) {
    std::map<std::pair<int, int>, int> cells;
    for (int x = from; x <= to; ++x) cells[{x, y}] = kGround;
    return cells;
  }
};

// Cell (x, y) is centred on world point (x, y), so a hero standing on row 0 reads y = 0.5. The
// same course must end alike on both play screens.
TEST_F(CourseScreensTest, WalkingIntoTheGoalEndsTheCourse) {
  for (const char* screen : {"CourseMakePlay", "CourseMakePlayOnline"}) {
    SCOPED_TRACE(screen);
    auto cells = floor(0, 20, 0);
    cells[{8, 1}] = kGoal;
    play(courseString(cells), screen);
    // Lets the hero come to rest before its height is read.
    seconds(1);
    EXPECT_NEAR(heroAt().y, 0.5f, 0.05f) << "the hero stands on the built ground";
    EXPECT_NE(world().find("StageHUD"), nullptr);
    host->input().setAxis("Horizontal", 1);
    seconds(2);
    host->input().setAxis("Horizontal", 0);
    EXPECT_TRUE(OrbScript::touched) << "the goal cell's orb was reached";
    EXPECT_TRUE(world().findWithTag("Player")->get<Player>()->stop) << "and the hero stopped there";
    // Drops this game so that the next pass can start a new one for the other screen.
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
  seconds(8.5);
  EXPECT_EQ(active(), "TitleEditDataSelect");
}

// The floor is on row 10 and the start on row 11, so the hero ends at 10 + 0.5. The course lies
// far from the default start in column 1, so neither the hero nor the camera can pass by staying
// there.
TEST_F(CourseScreensTest, TheStartCellPlacesTheHeroAndItsCamera) {
  auto cells = floor(40, 50, 10);
  cells[{45, 11}] = kStart;
  play(courseString(cells));
  seconds(1);
  EXPECT_NEAR(heroAt().x, 45, 0.05f);
  EXPECT_NEAR(heroAt().y, 10.5f, 0.05f) << "landed on the floor under the start";
  const Vec3 cam = world().findWithTag("MainCamera")->transform().position();
  EXPECT_NEAR(cam.x, 46.5f, 1.0f) << "the camera came along";
}

using Cells = std::map<std::pair<int, int>, int>;

// Where both maps hold a cell, the one in more wins. The first map is taken by value, so the
// caller's ground can be shared between cases.
Cells with(Cells cells, const Cells& more) {
  for (auto& [xy, code] : more) cells[xy] = code;
  return cells;
}
// Like floor, it includes both ends: column(1, 0, 39) gives 40 cells.
Cells column(int x, int from, int to, int code = kGround) {
  Cells cells;
  for (int y = from; y <= to; ++y) cells[{x, y}] = code;
  return cells;
}

// The start rule over a grid read as the course screens' table builds it: codes 1-8 blocks,
// 16 the start, the rest room.
CourseHeroStart::KindAt kindsOf(const course::Grid& grid) {
  // The function keeps a reference to the grid, so the grid must outlive it; each caller here
  // holds the grid in a local for the whole call.
  return [&grid](int x, int y) {
    const int code = grid.at(x, y);
    // Rows from kHeight up count as room whatever the grid answers, which gives the search a place
    // to end when all columns are blocked.
    if (y >= course::kHeight) return CourseHeroStart::Kind::Room;
    if (code == kStart) return CourseHeroStart::Kind::Start;
    return code >= 1 && code <= 8 ? CourseHeroStart::Kind::Block : CourseHeroStart::Kind::Room;
  };
}

// The search climbs the start's own column, then tries the right neighbour from the start row,
// then the left. With columns 1 and 2 full and column 0 built on rows 0 to 5, a start at (1, 1)
// ends at (0, 6). In the last case column 299 has no right neighbour, so the left one is taken at
// the same row 3.
TEST(CourseStartCell, IsTheFirstCellWithRoomFromTheStartUp) {
  const Cells ground = column(1, 0, 0);
  struct Case {
    const char* name;
    Cells cells;
    CourseHeroStart::Cell from, at;
  } cases[] = {
      {"room at the start", ground, {1, 1}, {1, 1}},
      {"a block on the start", with(ground, {{{1, 1}, kBreak}}), {1, 1}, {1, 2}},
      {"blocks stacked", with(ground, {{{1, 1}, 3}, {{1, 2}, 4}, {{1, 3}, 8}}), {1, 1}, {1, 4}},
      {"water on the start", with(ground, {{{1, 1}, kWater}}), {1, 1}, {1, 1}},
      {"the column blocked to the top: the right one", column(1, 0, 39), {1, 1}, {2, 1}},
      {"the right one blocked too: the left one",
       with(column(1, 0, 39), with(column(2, 0, 39), column(0, 0, 5))), {1, 1}, {0, 6}},
      {"at the right edge", column(299, 0, 39), {299, 3}, {298, 3}},
  };
  for (const Case& c : cases) {
    // Going through the course string and back means the rule is tested on a grid as a stored
    // course would give it.
    const course::Grid grid = course::read(courseString(c.cells));
    EXPECT_EQ(CourseHeroStart::standingCell(c.from, kindsOf(grid)), c.at) << c.name;
  }
  // Blocks from the start row up everywhere: the top of the own column, where nothing is built.
  course::Grid full;
  // Rows 0 to 2 stay empty, so the same grid serves both a start inside the blocks and one below
  // them.
  for (int x = 0; x < course::kWidth; ++x)
    for (int y = 3; y < course::kHeight; ++y) full.set(x, y, kGround);
  // No column offers room from row 3 up, so the answer is row kHeight of column 7, one row above
  // the last one built.
  EXPECT_EQ(CourseHeroStart::standingCell({7, 3}, kindsOf(full)), (CourseHeroStart::Cell{7, course::kHeight}));
  EXPECT_EQ(CourseHeroStart::standingCell({7, 2}, kindsOf(full)), (CourseHeroStart::Cell{7, 2})) << "below them there is room";
}

// Cells count in building order: row by row upwards, and left to right within a row. So (12, 7)
// beats (10, 7) on the same row, and also beats (50, 6), which is further right but lower. Without
// a start cell the answer is (1, 1), the cell on top of row 0.
TEST(CourseStartCell, TheLastStartCellBuiltWinsElseColumnOneOnRowZero) {
  const course::Grid empty;
  EXPECT_EQ(CourseHeroStart::courseStart(kindsOf(empty)), (CourseHeroStart::Cell{1, 1}));
  const course::Grid starts = course::read(courseString({{{40, 3}, kStart}, {{10, 7}, kStart}, {{12, 7}, kStart}, {{50, 6}, kStart}}));
  EXPECT_EQ(CourseHeroStart::courseStart(kindsOf(starts)), (CourseHeroStart::Cell{12, 7}));
}

// What a player met: rows painted over the start cell used to start the hero inside them,
// where it walked in the ground and could not jump.
TEST_F(CourseScreensTest, TheHeroStartsClearOfPaintedBlocksAndCanJump) {
  // None of these courses has a start cell, so the hero is meant for (1, 1) and moves from there.
  // With rows 0 and 1 built it goes to row 2 and stands at 1.5. With column 1 full it goes to (2,
  // 1) and stands on row 0, at 0.5. A coin is room and moves nothing.
  const Cells ground = floor(0, 10, 0);
  struct Case {
    const char* name;
    Cells cells;
    float x, y;  ///< where the hero stands
    const char* screen = "CourseMakePlay";
  } cases[] = {
      {"start free", ground, 1, 0.5f},
      {"start painted", with(ground, {{{1, 1}, kGround}}), 1, 1.5f},
      {"two rows", with(ground, floor(0, 10, 1)), 1, 1.5f},
      {"two rows, downloaded", with(ground, floor(0, 10, 1)), 1, 1.5f, "CourseMakePlayOnline"},
      {"whole column", with(ground, column(1, 1, 39)), 2, 0.5f},
      {"a coin on the start", with(ground, {{{1, 1}, kCoin}}), 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(courseString(c.cells), c.screen);
    seconds(0.5);
    EXPECT_NEAR(heroAt().x, c.x, 0.05f);
    EXPECT_NEAR(heroAt().y, c.y, 0.05f);
    host->input().setButton("Jump", true);
    // The highest point of the 30 frames is kept, because the hero may already be falling again in
    // the last one.
    float top = heroAt().y;
    for (int f = 0; f < 30; ++f) {
      frames(1);
      top = std::max(top, heroAt().y);
    }
    host->input().setButton("Jump", false);
    // The hero must rise by more than a whole cell, which a small shift out of a block would not
    // reach.
    EXPECT_GT(top, c.y + 1) << "it can jump";
    host.reset();
  }
}

// Column 9 is built on rows 0 to 3 and the cursor is inside it, on row 2. The first room above is
// row 4, so the hero stands on row 3, at 3.5.
TEST_F(CourseScreensTest, ATestPlayFromACursorOnABlockStartsOnTopOfIt) {
  startOwnAssets("CourseMakePlay");
  storeCourse(2, courseString(with(floor(0, 20, 0), column(9, 1, 3))));
  enter("CourseMakeSet");
  // The cursor has to be moved before PlayHere, which starts the hero from the cursor's cell.
  world().findComponent<CourseMakeManager>()->MoveCursorTo(9, 2);
  world().findComponent<CourseTestPlay>()->PlayHere();
  frames(2);
  ASSERT_EQ(active(), "CourseMakePlay");
  seconds(0.5);
  EXPECT_NEAR(heroAt().x, 9, 0.05f);
  EXPECT_NEAR(heroAt().y, 3.5f, 0.05f) << "on the column the cursor was in, not inside it";
}

TEST_F(CourseScreensTest, EditorAndPlayScreensAgreeOnWhatEachCodeIsToTheHero) {
  using K = CourseHeroStart::Kind;
  // Indexed by code: 1 to 8 are blocks, 9 to 15 room, 16 the start. Entry 0 only fills the place
  // of the empty cell, as the loops begin at 1. kindsOf above follows the same split, so a change
  // of the table concerns both.
  const K want[] = {K::Room,  K::Block, K::Block, K::Block, K::Block, K::Block, K::Block, K::Block, K::Block,
                    K::Room,  K::Room,  K::Room,  K::Room,  K::Room,  K::Room,  K::Room,  K::Start};
  Cells each;
  // Code n goes to (3n, 5), which leaves two empty cells between neighbours; code 16 lands in
  // column 48.
  for (int code = 1; code <= kStart; ++code) each[{code * 3, 5}] = code;
  for (const char* screen : {"CourseMakePlay", "CourseMakePlayOnline", "CourseMakeSet"}) {
    SCOPED_TRACE(screen);
    startOwnAssets("CourseMakePlay");
    storeCourse(2, courseString(each));
    enter(screen);
    const auto& m = *world().findComponent<CourseMakeManager>();
    for (int code = 1; code <= kStart; ++code) EXPECT_EQ(m.kindAt(code * 3, 5), want[code]) << code;
    host.reset();
  }
}

// The mark shows the cell the start rule yields, not the height the hero stands at, so whole
// numbers are expected. It has to follow each stroke without a reload.
TEST_F(CourseScreensTest, TheEditorMarksWhereThePlayStartsTheHero) {
  startOwnAssets("CourseMakePlay");
  storeCourse(2, courseString(with(floor(0, 10, 0), floor(0, 10, 1))));
  enter("CourseMakeSet");
  auto& m = *world().findComponent<CourseMakeManager>();
  Entity* markEntity = world().findAny("StartMark");
  ASSERT_NE(markEntity, nullptr);
  Entity& mark = *markEntity;
  // A frame passes first, so that the mark can follow the last change before it is read.
  const auto markAt = [&](float x, float y) {
    frames(1);
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_NEAR(mark.transform().position().x, x, 1e-4f);
    EXPECT_NEAR(mark.transform().position().y, y, 1e-4f);
  };
  // Rows 0 and 1 are built, so (1, 1) is taken and the mark sits at (1, 2).
  markAt(1, 2);
  // One complete stroke: choose the code, paint one cell, end the stroke.
  const auto paint = [&](int code, int x, int y) {
    m.生成するブロックの種類 = code;
    m.PaintCell(x, y);
    m.EndStroke();
  };
  // Building on the marked cell itself pushes the start one row up.
  paint(kGround, 1, 2);
  markAt(1, 3);
  paint(kStart, 20, 5);
  frames(1);
  EXPECT_FALSE(mark.activeSelf()) << "a start cell shows itself";
  // Code 0 clears the start cell. The default start applies again, and the ground painted at (1,
  // 2) still holds the mark at row 3.
  paint(0, 20, 5);
  markAt(1, 3);
}

// The gate in column 6 is 4 columns from the switch at 2 and 19 from the one at 25; the gate in
// column 20 is 18 and 5 columns away. Each must therefore take a different switch. Built cells are
// found by their names, "x,y".
TEST_F(CourseScreensTest, EachGateOpensWithTheNearestSwitch) {
  auto cells = floor(0, 30, 0);
  cells[{2, 1}] = kSwitch;
  cells[{6, 3}] = kGate;
  cells[{25, 1}] = kSwitch;
  cells[{20, 3}] = kGate;
  play(courseString(cells));
  frames(1);
  EXPECT_EQ(component<GENSYOKUBlockScript>("6,3").Button.get(), world().find("2,1"));
  EXPECT_EQ(component<GENSYOKUBlockScript>("20,3").Button.get(), world().find("25,1"));
  // The gate must not have reported a missing switch either, which a link made too late could
  // still cause.
  EXPECT_FALSE(logged("GENSYOKUBlockScript: '6,3' has no switch wired; it stays as it is"));
  // The hero walks onto the first switch: its gate opens, the far one stays shut.
  host->input().setAxis("Horizontal", 1);
  seconds(0.3);
  host->input().setAxis("Horizontal", 0);
  seconds(0.3);
  EXPECT_TRUE(component<GENSYOKUBlockScript>("6,3").open);
  EXPECT_FALSE(component<GENSYOKUBlockScript>("20,3").open);
}

// The wiring is compared by identity: each built object must point at the very entities the screen
// already has, not at others of the same kind.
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
  // count is a pointer to a member, so one loop body can watch the water counter in the first pass
  // and the anti-gravity counter in the second.
  for (Case c : {Case{"water", kWater, 2, &Player::触れている水の数},
                 Case{"anti-gravity", kAntiGravity, 10, &Player::触れている反重力の数}}) {
    SCOPED_TRACE(c.what);
    auto cells = floor(0, 30, 0);
    for (int x = 5; x <= 9; ++x)
      for (int y = 1; y <= c.top; ++y) cells[{x, y}] = c.code;
    // The ceiling reaches two columns past the zone on each side, from 3 to 11 around 5 to 9, and
    // lies directly on its top row: row 3 for water, row 11 for anti-gravity.
    for (int x = 3; x <= 11; ++x) cells[{x, c.top + 1}] = kGround;
    play(courseString(cells));
    Player& hero = *world().findWithTag("Player")->get<Player>();
    host->input().setAxis("Horizontal", 1);
    int inside = 0, uncounted = 0;
    // Stops once the hero is past column 12; the limit of 300 frames ends the loop if it gets
    // stuck.
    for (int f = 0; f < 300 && heroAt().x < 12; ++f) {
      frames(1);
      // Well inside the zone's columns, whichever cells the hero straddles, it is in the zone.
      if (heroAt().x > 5.6f && heroAt().x < 8.4f) {
        ++inside;
        // Adds one for each frame in which the counter is below 1. A hero passing from cell to
        // cell may touch several at once, but the count must not drop to zero in between.
        uncounted += hero.*c.count < 1;
      }
    }
    host->input().setAxis("Horizontal", 0);
    // Without this, a hero that never reached the zone would also leave uncounted at 0 and pass.
    EXPECT_GT(inside, 10) << "the hero crossed the zone";
    EXPECT_EQ(uncounted, 0);
    seconds(1);
    EXPECT_GE(heroAt().x, 10.5f) << "the hero got through";
    EXPECT_EQ(hero.*c.count, 0) << "out of the zone, no cell is still counted";
    host.reset();
  }
}

// The names, the course and the current slot are stored before the screen is entered. Slot 2 is
// left without a name on purpose, to get the NoName label.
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
    // The label is the text on the first child of the slot's entity.
    EXPECT_EQ(world().find(c.slot)->transform().children()[0]->entity().get<Text>()->text, c.label);
  }
  EXPECT_EQ(component<Text>("CourseName").text, "コース名:はじめの一歩") << "the current slot at first";

  component<Button>("Slot3").Click();
  // The click itself must store the choice; no frame has passed since.
  EXPECT_EQ(prefs().getInt("MakeData", 0), 3);
  EXPECT_EQ(component<Text>("CourseName").text, "コース名:たきのぼり");
  // Gives the preview time to finish, after which the Loading entity must be hidden.
  seconds(1);
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());
  // The preview's array is indexed by column, then row, so cell (4, 2) is block[4][2].
  EXPECT_EQ(component<CourseProPreview>("Map").block[4][2], kGround);
}

TEST_F(CourseScreensTest, TheEditorPaintsTestPlaysToTheGoalAndSaves) {
  startOwnAssets("CourseMakePlay");
  // An empty stored course lets the later check tell apart a slot that was left alone from one
  // that was written or removed.
  storeCourse(2, "");
  enter("TitleEditDataSelect");
  component<Button>("Edit").Click();
  frames(2);
  ASSERT_EQ(active(), "CourseMakeSet");
  auto& m = *world().findComponent<CourseMakeManager>();
  const Camera& cam = *m.mainCamera.get()->get<Camera>();
  // Press and release get a frame each, so that the game sees both states of the pointer.
  const auto click = [&](Vec2 canvas) {
    host->input().setPointer(canvas, true);
    frames(1);
    host->input().setPointer(canvas, false);
    frames(1);
  };
  // The camera answers in screen units while setPointer is given canvas units, hence the division
  // by the canvas scale.
  const auto canvasOf = [&](int x, int y) {
    return cam.worldToScreen({static_cast<float>(x), static_cast<float>(y)}) / CanvasScaler::scale(cam.screenSize());
  };
  // A palette button is clicked, not painted through.
  click(host->ui().rectOf(*world().find("Block1")).centre());
  EXPECT_EQ(m.生成するブロックの種類, kGround);
  // The cell under the editor's cursor must still be empty after the click on the palette.
  EXPECT_EQ(m.blockXY種類->at(m.x, m.y), 0);
  // A floor dragged along row 0, then a goal.
  host->input().setPointer(canvasOf(0, 0), true);
  frames(1);
  // The pointer jumps from column 0 to column 12 within one frame, so the editor has to fill the
  // cells in between by itself.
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
  // The editor screen was loaded again, so its manager is looked up anew; m belongs to the screen
  // that was left.
  auto& back = *world().findComponent<CourseMakeManager>();
  EXPECT_EQ(back.blockXY種類->at(6, 1), kGoal);
  EXPECT_EQ(prefs().getString("Make2", "<absent>"), "") << "nothing saved yet";
  component<Button>("Save").Click();
  // The stored string must read back as the same grid, and it must have the full length although
  // most cells are empty.
  EXPECT_EQ(course::read(prefs().getString("Make2", "")), *back.blockXY種類);
  EXPECT_EQ(prefs().getString("Make2", "").size(), static_cast<size_t>(course::kFullLength));
}

}  // namespace
}  // namespace zop::test
