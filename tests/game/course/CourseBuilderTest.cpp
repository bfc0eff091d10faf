// The course builder: the current slot's string becomes one entity per non-empty cell at one
// world unit per cell, and the background where the screen asks for it.
#include <gtest/gtest.h>

#include "game/course/CourseMakeManager.h"
#include "tests/game/course/CourseTestSupport.h"

namespace zop::test {
namespace {

// Stores a course string in a slot, enters a small Course screen and checks which entities its
// CourseMakeManager made and what its grid holds. build() keeps a fixed order: a room is started,
// the string is stored and the screen is entered last, so the slot is filled before the manager
// reads it. Built cells are recognised by their "x,y" names, backgrounds by the names of their
// templates. Tests that loop over cases reset the host after each one, so the next build() starts
// a new game.
class CourseBuilderTest : public CourseFixture {
 protected:
  CourseBuilderTest() {
    templ("TGround");
    templ("TCoin");
    for (auto n : {"TBg0", "TBg1"}) templ(n);
    rooms({"Room"});
  }
  /// A course screen with the table [empty, TGround, TCoin] and backgrounds [TBg0, TBg1, empty].
  void courseScene(bool set) {
    scene("Course", std::string(R"([{"name": "Timer", "components": [{"type": "TimerScript"}]},
      {"name": "Manager", "components": [{"type": "CourseMakeManager", "fields": {"set": )") +
                        (set ? "true" : "false") +
                        R"(, "block": ["", "TGround", "TCoin"], "BG": ["TBg0", "TBg1", null]}}]}])");
  }
  void build(const std::string& text, bool set = true, int slot = 3) {
    courseScene(set);
    start("Room");
    storeCourse(slot, text);
    enter("Course");
  }
  // Counts by exact name and leaves out entities already marked destroyed, even if the walk still
  // reaches them.
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  int blocks() { return count("TGround") + count("TCoin"); }
  int cellsBuilt() {
    int n = 0;
    // No other entity on this screen has a comma in its name, so the comma alone marks a built
    // cell; a background is not counted here.
    world().forEach([&](Entity& e) { n += e.name().find(',') != std::string::npos && !e.destroyed(); });
    return n;
  }
  CourseMakeManager& manager() { return component<CourseMakeManager>("Manager"); }
};

TEST_F(CourseBuilderTest, CellsBecomeNamedEntitiesOneUnitApart) {
  std::string text = courseString({{{0, 0}, 1}, {{5, 0}, 2}, {{12, 3}, 1}, {{299, 39}, 2}});
  build(text);
  struct Case { int x, y; };
  // The grid is 300 cells wide with 40 buildable rows, so (299, 39) is the far corner.
  for (Case c : {Case{0, 0}, Case{5, 0}, Case{12, 3}, Case{299, 39}}) {
    SCOPED_TRACE(course::cellName(c.x, c.y));
    Entity* e = cell(c.x, c.y);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform().position(), (Vec3{static_cast<float>(c.x), static_cast<float>(c.y), 0}));
    EXPECT_EQ(e->transform().rotation(), 0);
  }
  EXPECT_EQ(cellsBuilt(), 4);
  EXPECT_EQ(manager().DataNumber, 3);
  EXPECT_EQ(manager().BlockData, text);
  EXPECT_EQ(manager().blockXY種類->at(12, 3), 1);
  EXPECT_NE(manager().TimerScript.get(), nullptr) << "the run timer of the screen is found";
}

TEST_F(CourseBuilderTest, RowFortyUnknownAndBadCodesBuildNothingButStayInTheGrid) {
  // Past the background: four more characters land in row 40, where nothing is ever built.
  std::string text = courseString({{{1, 0}, 9}, {{2, 0}, 1}}, 1) + "1111";
  // '/' comes just before '0' in ASCII, so cell (3, 0) reads as -1.
  text[3] = '/';                    // a code below 0
  text[4] = static_cast<char>(0xE3);  // the first byte of a multi-byte character
  build(text);
  EXPECT_EQ(cellsBuilt(), 1) << "only (2, 0) has a template";
  ASSERT_NE(cell(2, 0), nullptr);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(cell(x, 40), nullptr) << x;
  const course::Grid& g = *manager().blockXY種類;
  EXPECT_EQ(g.at(1, 0), 9) << "a code without a template keeps its place";
  EXPECT_EQ(g.at(3, 0), -1);
  EXPECT_EQ(g.at(2, 40), 1);
}

TEST_F(CourseBuilderTest, ShortAndEmptyStrings) {
  struct Case { const char* what; std::string text; int built; int x, y; };
  std::string shortForm(course::kShortLength, '0');
  shortForm[21] = '1';  // 20 wide: column 1, row 1
  for (const Case& c : {Case{"short", shortForm, 1, 1, 1}, Case{"empty", "", 0, 0, 0},
                        Case{"12000 characters", courseString({{{7, 2}, 2}}).substr(0, 12000), 1, 7, 2}}) {
    SCOPED_TRACE(c.what);
    build(c.text);
    EXPECT_EQ(cellsBuilt(), c.built);
    // The empty case builds nothing; its coordinates are only fillers and must not be looked up.
    if (c.built) {
      EXPECT_NE(cell(c.x, c.y), nullptr);
    }
    host.reset();
  }
}

TEST_F(CourseBuilderTest, BackgroundOnlyWhereTheScreenAsks) {
  struct Case { bool set; int background; int bg0, bg1; };
  // Background 1 picks entry 1, TBg1. Code 2 hits the null entry and 9 lies past the end of the
  // table, and both fall back to entry 0, TBg0.
  for (Case c : {Case{false, 1, 0, 1}, Case{false, 2, 1, 0}, Case{false, 9, 1, 0}, Case{false, 0, 1, 0},
                 Case{true, 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << ", background " << c.background);
    build(courseString({{{0, 0}, 1}}, c.background), c.set);
    EXPECT_EQ(count("TBg0"), c.bg0);
    EXPECT_EQ(count("TBg1"), c.bg1);
    // With set true neither background exists, so find() gives null and the position check is
    // skipped.
    if (Entity* bg = world().find(c.bg1 ? "TBg1" : "TBg0")) {
      EXPECT_EQ(bg->transform().position(), (Vec3{0, 0, 0}));
    }
    host.reset();
  }
}

TEST_F(CourseBuilderTest, MissingTablesBuildNothingSafely) {
  // The manager gets neither a block table nor backgrounds, and there is no timer on the screen;
  // the course must still be read into the grid.
  scene("Course", R"([{"name": "Manager", "components": [{"type": "CourseMakeManager", "fields": {"set": false}}]}])");
  start("Room");
  storeCourse(0, courseString({{{0, 0}, 1}}, 1));
  enter("Course");
  EXPECT_EQ(cellsBuilt(), 0);
  EXPECT_EQ(manager().blockXY種類->at(0, 0), 1);
}

}  // namespace
}  // namespace zop::test
