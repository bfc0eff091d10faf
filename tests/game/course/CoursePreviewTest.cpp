// The slot preview: built a hundred cells per step under its frame, or fed to the mini-map;
// the course name and, for online slots, the record's lines.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/course/CoursePreview.h"
#include "game/course/CourseProPreview.h"
#include "tests/game/course/CourseTestSupport.h"

namespace zop::test {
namespace {

// The panel starts inactive, so a test can store its course and choose the mode before the preview
// runs. In `block` only index 1 has a template, so code 1 is the one that can spawn a cell here.
class CoursePreviewTest : public CourseFixture {
 protected:
  CoursePreviewTest() {
    templ("TCell");
    rooms({"Room"});
    std::string lines;
    for (auto n : {"CID", "UserName", "CName", "Star", "CRate", "Time", "CourseName"})
      lines += std::string(R"(, {"name": ")") + n + R"(", "components": [{"type": "Text"}]})";
    scene("Slots", R"([{"name": "Frame"}, {"name": "Load"},
      {"name": "Map", "components": [{"type": "CourseProPreview"}]})" + lines + R"(,
      {"name": "Panel", "active": false, "components": [{"type": "CoursePreview", "fields": {
        "枠": "Frame", "loadUI": "Load", "block": [null, "TCell"], "courseProPreview": "Map",
        "CID": "CID", "UserName": "UserName", "CName": "CName", "Star": "Star", "CRate": "CRate",
        "Time": "Time", "CourseName": "CourseName"}}]}])");
  }
  /// Opens the slot screen with the panel closed; `open` shows it.
  void screen() {
    start("Room");
    enter("Slots");
  }
  // The flags are set before activation because the preview starts working inside `setActive`: its
  // first cell exists before another frame has run.
  void open(bool processing = false, bool online = false) {
    CoursePreview& p = preview();
    p.Processing = processing;
    p.online = online;
    world().findAny("Panel")->setActive(true);
  }
  void close() { world().findAny("Panel")->setActive(false); }
  CoursePreview& preview() { return component<CoursePreview>("Panel"); }
  size_t built() { return world().findAny("Frame")->transform().children().size(); }
  bool loading() { return world().findAny("Load")->activeSelf(); }
  const std::string& text(const std::string& n) { return component<Text>(n).text; }
  // Null unless the entity with the cell's name hangs directly under the frame, so a namesake
  // elsewhere in the scene is not taken for a preview cell.
  Entity* previewCell(int x, int y) {
    Entity* e = world().find(course::cellName(x, y));
    return e && e->parent() == world().findAny("Frame") ? e : nullptr;
  }
};

TEST_F(CoursePreviewTest, BuildsAHundredCellsPerStepInTheFrame) {
  screen();
  // 12001 ones and two more make 12003 characters: index 12000 is the background, 12001 and 12002
  // are (1, 40) and (2, 40).
  std::string full(course::kFullLength, '1');
  full += "11";  // two cells of row 40 past the background
  storeCourse(4, full);
  open();
  EXPECT_TRUE(loading());
  EXPECT_EQ(built(), 1u) << "index 0 is a multiple of 100: the first wait comes after it";
  frames(1);
  EXPECT_EQ(built(), 101u);
  frames(1);
  EXPECT_EQ(built(), 201u);
  // These make 120 steps since opening. The walk now waits after index 12000, which is again a
  // multiple of 100, so one more step is needed for the last two characters.
  frames(118);
  EXPECT_EQ(built(), 12000u);
  EXPECT_TRUE(loading()) << "cells 12000.. are still to be read";
  frames(1);
  EXPECT_FALSE(loading());
  EXPECT_EQ(built(), 12000u) << "no cell of row 40 is built";
  EXPECT_EQ(previewCell(0, 40), nullptr);
  Entity* e = previewCell(12, 3);
  ASSERT_NE(e, nullptr);
  // Cells lie 2 units apart, shifted by (-300, -40): cell (12, 3) lands at (-276, -34).
  EXPECT_EQ(e->transform().localPosition(), (Vec3{2 * 12 - 300, 2 * 3 - 40, 0}));
  // The grid still holds the code of row 40, so it is the building that leaves the row out, not
  // the reading.
  EXPECT_EQ(preview().blockXY種類->at(1, 40), 1);
}

TEST_F(CoursePreviewTest, ANewRunReplacesOnlyTheCellsItReaches) {
  screen();
  storeCourse(1, courseString({{{2, 2}, 1}, {{25, 2}, 1}, {{3, 20}, 1}}));
  open();
  // A full string needs 121 steps at most, so 130 let the first run end before the panel is
  // closed.
  frames(130);
  ASSERT_FALSE(loading());
  ASSERT_EQ(built(), 3u);
  close();
  std::string shortForm(course::kShortLength, '0');
  shortForm[20 * 1 + 4] = '1';  // (4, 1)
  storeCourse(1, shortForm);
  open();
  // 260 characters wait after indices 0, 100 and 200, so five steps are more than enough.
  frames(5);
  EXPECT_FALSE(loading());
  EXPECT_EQ(previewCell(2, 2), nullptr) << "inside the 20 x 13 corner: replaced by the empty cell";
  EXPECT_NE(previewCell(4, 1), nullptr);
  EXPECT_NE(previewCell(25, 2), nullptr) << "outside the corner the earlier course stays";
  EXPECT_NE(previewCell(3, 20), nullptr);
  frames(1);
  // Three cells from the first run, less (2, 2), plus (4, 1).
  EXPECT_EQ(built(), 3u);
}

TEST_F(CoursePreviewTest, EmptyAndAbsentSlots) {
  screen();
  prefs().setInt("MakeData", 7);
  open();  // no string stored: read as 12000 zeros, so the routine still walks them
  EXPECT_TRUE(loading());
  // 12000 characters wait after indices 0, 100 and so on to 11900. That is 120 waits, which 121
  // frames cover.
  frames(121);
  EXPECT_FALSE(loading());
  close();
  storeCourse(7, "");
  open();
  EXPECT_FALSE(loading()) << "an empty string ends at once";
  EXPECT_EQ(built(), 0u);
}

TEST_F(CoursePreviewTest, OnlineLinesAndCourseName) {
  struct Case {
    const char* what;
    int slot;
    int plays, clears;  // -1: not stored
    std::string id, name, star, rate, time, courseName;
  };
  const Case cases[] = {
      {"three clears of eight plays", 10002, 8, 3, "ID:ABCD-0000-1111-2222", "コース名:たき", "☆評価:5", "  クリア率:37.50%",
       "アップロード:2026/12/01", "コース名:Mine"},
      {"no plays yet", 10003, 0, 0, "ID:ABCD-0000-1111-2222", "コース名:たき", "☆評価:5", "  クリア率:0.00%",
       "アップロード:2026/12/01", "コース名:Mine"},
      {"the paste slot shows the defaults", 10000, -1, -1, "ID:0000-0000-0000-0000", "コース名:NoName", "☆評価:0",
       "  クリア率:0.00%", "アップロード:エラー", "コース名:NoName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen();
    // The record's keys count from the first online slot while the course name keeps the full slot
    // number: slot 10002 reads "OnlineCID2" but "MakeName10002".
    const int k = c.slot - 10000;
    if (c.plays >= 0) {
      const std::string n = std::to_string(k);
      prefs().setString("OnlineCID" + n, "ABCD-0000-1111-2222");
      prefs().setString("OnlineCName" + n, "たき");
      prefs().setString("OnlineName" + n, "Ruka");
      prefs().setInt("Onlinestar" + n, 5);
      prefs().setInt("OnlinePlay" + n, c.plays);
      // 3 clears of 8 plays show as 37.50%. With 0 plays the line must read 0.00%, not the result
      // of a division by zero.
      prefs().setInt("OnlineClear" + n, c.clears);
      prefs().setString("OnlineUploadTime" + n, "2026/12/01");
      prefs().setString("MakeName" + std::to_string(c.slot), "Mine");
    }
    // An empty course ends its walk at once, so the texts can be checked without running frames.
    storeCourse(c.slot, "");
    open(false, true);
    EXPECT_EQ(text("CID"), c.id);
    EXPECT_EQ(text("CName"), c.name);
    EXPECT_EQ(text("UserName"), c.plays >= 0 ? "投稿者名:Ruka" : "投稿者名:Zop");
    EXPECT_EQ(text("Star"), c.star);
    EXPECT_EQ(text("CRate"), c.rate);
    EXPECT_EQ(text("Time"), c.time);
    EXPECT_EQ(text("CourseName"), c.courseName);
    host.reset();
  }
}

TEST_F(CoursePreviewTest, LocalSlotLeavesTheOnlineLines) {
  screen();
  prefs().setString("MakeName2", "はじめて");
  storeCourse(2, "");
  open();
  EXPECT_EQ(text("CourseName"), "コース名:はじめて");
  EXPECT_EQ(text("CID"), "");
}

TEST_F(CoursePreviewTest, MiniMapIsFedThreeHundredCellsPerStepAndDrawsDots) {
  screen();
  std::string text = courseString({{{3, 4}, 1}, {{299, 39}, 2}}) + "5";  // (1, 40) too
  storeCourse(5, text);
  open(true);
  // Waits come after indices 0, 300 and so on to 12000, which makes 41. After 40 steps the walk
  // still stands before index 12001.
  frames(40);
  EXPECT_TRUE(loading()) << "41 waits for 12002 characters";
  frames(1);
  EXPECT_FALSE(loading());
  EXPECT_EQ(built(), 0u) << "the mini-map spawns nothing";
  auto& map = component<CourseProPreview>("Map");
  ASSERT_EQ(map.block.size(), 500u);
  EXPECT_EQ(map.block[3][4], 1);
  EXPECT_EQ(map.block[299][39], 2);
  EXPECT_EQ(map.block[1][40], 0) << "row 40 never reaches the map";

  map.runFrame();
  EXPECT_EQ(map.width(), 600);
  EXPECT_EQ(map.height(), 80);
  // The frame comes first, then one dot for each filled cell in column order: (3, 4), then (299,
  // 39).
  ASSERT_EQ(map.shapes().size(), 3u);
  EXPECT_EQ(map.shapes()[0].w, 100);
  EXPECT_EQ(map.shapes()[0].h, 100);
  const Sketch::Shape& dot = map.shapes()[2];
  EXPECT_EQ(dot.fill, (Color{0, 0, 0, 1}));
  EXPECT_EQ(dot.x, 299);
  EXPECT_EQ(dot.y, 39);
  EXPECT_EQ(dot.w, 2);
  EXPECT_EQ(map.shapes()[1].x, 3);
  // The first draw ended with a black fill, so this one shows whether the frame sets its own
  // colour again.
  map.runFrame();
  EXPECT_EQ(map.shapes()[0].fill, (Color{1, 1, 1, 1})) << "the frame stays white after black dots";
}

}  // namespace
}  // namespace zop::test
