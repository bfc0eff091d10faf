// Online courses over the embedded store: the upload and its finished screen, the browser's
// pages, orders and search, and the counters and stars of a downloaded course's play.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/platform/Records.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/OS.h"
#include "game/online/CourseDownload.h"
#include "game/online/CourseDownloadPlay.h"
#include "game/online/CourseUpFinishUICID.h"
#include "game/online/CourseUpload.h"
#include "game/online/OnlineQueries.h"
#include "game/course/CourseFormat.h"
#include "game/online/OnlineSchema.h"
#include "tests/game/online/OnlineFixture.h"

namespace zop::test {
namespace {

// Each scene holds one online component with just the entities its fields refer to. A test opens
// Room, stores its preferences or records, goes to the scene and settles before it looks at the
// result.
class OnlineCoursesTest : public OnlineFixture {
 protected:
  OnlineCoursesTest() {
    rooms({"Room", "CourseUploadFinish"});
    scene("Upload", R"([{"name": "U", "components": [{"type": "CourseUpload", "fields": {"Coursename": {"entity": "name"},
        "status": {"entity": "status"}, "uploadButton": {"entity": "button"}}}]},
      {"name": "Name", "id": "name", "components": [{"type": "Text"}]},
      {"name": "Status", "id": "status", "components": [{"type": "Text"}]},
      {"name": "Button", "id": "button", "components": [{"type": "Button"}]}])");
    scene("Finished", R"([{"name": "F", "components": [{"type": "CourseUpFinishUICID", "fields": {"UI": {"entity": "id"}}}]},
      {"name": "Id", "id": "id", "components": [{"type": "Text"}]}])");
    // Builds six rows of four entities each. refs gathers the matching references in the order
    // panel, course name, user name and star. Rows 0 to 4 make up a page, and row 5 is the search
    // result.
    std::string rows, refs[4];
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i);
      // Every row ends in a comma, so rows must be followed by another entity where the Browser
      // scene is put together.
      rows += R"({"name": "Row)" + n + R"(", "id": "r)" + n + R"("}, {"name": "Name)" + n + R"(", "id": "n)" + n +
              R"(", "components": [{"type": "Text"}]}, {"name": "User)" + n + R"(", "id": "u)" + n +
              R"(", "components": [{"type": "Text"}]}, {"name": "Star)" + n + R"(", "id": "s)" + n + R"(", "components": [{"type": "Text"}]},)";
      // The reference lists stand alone inside their brackets, so the comma goes before every item
      // but the first.
      const char* sep = i ? ", " : "";
      refs[0] += sep + std::string(R"({"entity": "r)") + n + "\"}";
      refs[1] += sep + std::string(R"({"entity": "n)") + n + "\"}";
      refs[2] += sep + std::string(R"({"entity": "u)") + n + "\"}";
      refs[3] += sep + std::string(R"({"entity": "s)") + n + "\"}";
    }
    scene("Browser", "[" + rows + R"(
      {"name": "Order", "id": "order", "components": [{"type": "Text"}]}, {"name": "Loading", "id": "loading"},
      {"name": "Next", "id": "next"}, {"name": "Back", "id": "back"}, {"name": "Search", "id": "search", "active": false},
      {"name": "Field", "id": "field", "components": [{"type": "InputField"}]},
      {"name": "D", "components": [{"type": "CourseDownload", "fields": {"UIpanel": [)" + refs[0] + R"(], "stagename": [)" + refs[1] +
                                    R"(], "username": [)" + refs[2] + R"(], "star": [)" + refs[3] + R"(],
        "narabi": {"entity": "order"}, "loadingcanvas": {"entity": "loading"}, "next": {"entity": "next"}, "back": {"entity": "back"},
        "inputField": {"entity": "field"}, "SearchPanel": {"entity": "search"}, "SearchResult": {"entity": "r5"}}}]}])");
    // The field set to true makes this component count a miss. The Clear scene leaves it out,
    // which makes the same component count a clear, and gives it a label for the star button.
    scene("Miss", R"([{"name": "M", "components": [{"type": "CourseDownloadPlay", "fields": {"死んだとき": true}}]}])");
    scene("Clear", R"([{"name": "C", "components": [{"type": "CourseDownloadPlay", "fields": {"starbutton": {"entity": "label"}}}]},
      {"name": "Label", "id": "label", "components": [{"type": "Text"}]}])");
  }
  // The ID is stored once the game runs and before any online scene opens, since course IDs are
  // built from it.
  void begin() {
    start("Room");
    prefs().setString("ID", kPlayer);
  }
  std::vector<StoreRecord> courses(const std::string& cid) { return found(online::courseById(cid)); }
  // The data is 1 followed by the name, so a slot holding 1C7 tells which course filled it. The
  // day sets the place in the newest-first order and must be a real December day, because the
  // converted date is used without a check.
  void addCourse(const std::string& cid, const std::string& name, int stars, int plays, int day) {
    StoreRecord r{std::string(online::kCourseClass)};
    r.set(online::kCourseId, cid);
    r.set(online::kUploaderId, kPlayer);
    r.set(online::kCourseName, name);
    r.set(online::kPlayerName, "Zop");
    r.set(online::kStars, stars);
    r.set(online::kPlays, plays);
    r.set(online::kClears, 0);
    r.set(online::kCourseData, "1" + name);
    r.set(online::kUploadTime, *StoreDate::fromCivil(2026, 12, day, 10, 0, 0));
    put(r);
  }
  // Looks at the entity's own flag, and uses findAny because hidden entities must be found too.
  bool shown(const std::string& e) { return world().findAny(e)->activeSelf(); }
};

TEST_F(OnlineCoursesTest, UploadPublishesTheSlotUnderItsCourseIdOnceAndOverwritesOnReupload) {
  begin();
  // The slot number picks the other keys, so 3 means MakeName3 and Make3, and the course ID ends
  // in 0003.
  prefs().setInt("MakeData", 3);
  prefs().setString("MakeName3", "たきのぼり");
  prefs().setString("Make3", "1112");
  go("Upload");
  EXPECT_EQ(text("Name"), "たきのぼり");
  EXPECT_EQ(prefs().getString("CID", ""), "2648-4437-4405-0003");
  auto& up = component<CourseUpload>("U");
  up.CourseUp();
  up.CourseUp();  // a second press while the first runs makes no second record
  EXPECT_TRUE(up.uploading());
  settle();
  ASSERT_EQ(active(), "CourseUploadFinish");
  // This local hides the fixture's found(), so the test reads records through courses() from here
  // on.
  auto found = courses("2648-4437-4405-0003");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getString("Cdata"), "1112");
  EXPECT_EQ(found[0].getString("CName"), "たきのぼり");
  EXPECT_EQ(found[0].getString("Name"), "Zop");
  EXPECT_EQ(found[0].getInt("play"), 0);

  // Played and starred, then uploaded again: the same record, counters back to 0.
  StoreRecord played = found[0];
  // Both counters are raised above 0 first. Otherwise the zeros expected after the second upload
  // would prove nothing.
  played.increment("play");
  played.increment("star");
  host->store().save(played);
  host->store().waitIdle();
  prefs().setString("Make3", "2221");
  go("Upload");
  component<CourseUpload>("U").CourseUp();
  settle();
  found = courses("2648-4437-4405-0003");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getString("Cdata"), "2221");
  EXPECT_EQ(found[0].getInt("star"), 0);
  EXPECT_EQ(found[0].getInt("play"), 0);

  // The version is part of the message checked below, so it is fixed here and not left to the
  // build.
  OS::Ver = "1.0";
  go("Finished");
  EXPECT_EQ(text("Id"), "2648-4437-4405-0003");
  EXPECT_EQ(component<CourseUpFinishUICID>("F").message(),
            "【ゾップの冒険 v.1.0 コースエディットモード】Zopさんがコースを投稿しました！\nコース名:たきのぼり\nコースID:2648-4437-4405-0003\n"
            "#ゾップの冒険 #ZopsAdventure ");
}

TEST_F(OnlineCoursesTest, AFailedUploadStaysWithALineAndCanBeTriedAgain) {
  // Must come before begin(): the folder has to hold the path before the game can put its database
  // file there.
  breakStore();
  begin();
  prefs().setInt("MakeData", 3);
  go("Upload");
  auto& up = component<CourseUpload>("U");
  up.CourseUp();
  settle();
  EXPECT_EQ(active(), "Upload");
  EXPECT_EQ(text("Status"), CourseUpload::kFailed);
  EXPECT_FALSE(up.uploading()) << "the button works again";
}

TEST_F(OnlineCoursesTest, BrowserPagesOrdersAndSearches) {
  begin();
  // Course Ci gets i % 3 stars, 10 - i plays and day i. Newest first is therefore C7 down to C1,
  // with C7 to C3 on page 0 and C2 and C1 on page 1. C7 shows 7 % 3 = 1 star.
  for (int i = 1; i <= 7; ++i) addCourse(std::string(kPlayer) + "-000" + std::to_string(i), "C" + std::to_string(i), i % 3, 10 - i, i);
  go("Browser");
  settle();
  auto& d = component<CourseDownload>("D");
  EXPECT_EQ(text("Order"), "新着順");
  EXPECT_EQ(text("Name0"), "C7") << "newest first";
  EXPECT_EQ(text("User0"), "作者:Zop");
  EXPECT_EQ(text("Star0"), "☆評価:1");
  EXPECT_TRUE(shown("Next"));
  EXPECT_FALSE(shown("Back"));
  EXPECT_FALSE(shown("Loading"));
  // Filling the rows also fills the play slots: row 0 goes to Make10001, with its course ID and
  // upload time under the matching number 1.
  EXPECT_EQ(prefs().getString("Make10001", ""), "1C7");
  EXPECT_EQ(prefs().getString("OnlineCID1", ""), std::string(kPlayer) + "-0007");
  EXPECT_EQ(prefs().getString("OnlineUploadTime1", ""), "2026/12/07 10:00:00");

  // The argument is a step and not a page number: 1 goes forward, -1 goes back and 0 asks for the
  // current page again.
  d.PageChange(1);
  settle();
  EXPECT_EQ(text("Name0"), "C2");
  EXPECT_EQ(text("Name1"), "C1");
  EXPECT_TRUE(shown("Row1"));
  EXPECT_FALSE(shown("Row2")) << "only two courses on page 2";
  EXPECT_FALSE(shown("Next"));
  EXPECT_TRUE(shown("Back"));

  // Two page changes before any answer: only the last one's answer fills the rows and slots.
  d.PageChange(-1);
  // The two steps cancel out, so page 1 is wanted again. If the answer for page 0 were still used,
  // Name0 would read C7 and slot 10001 would hold 1C7.
  d.PageChange(1);
  settle();
  EXPECT_EQ(d.page, 1);
  EXPECT_EQ(text("Name0"), "C2");
  EXPECT_EQ(prefs().getString("Make10001", ""), "1C2");

  // A new order starts from its first page, so the page drops from 1 to 0 at once, before any
  // answer.
  d.NarabiChange();
  EXPECT_EQ(d.page, 0);
  d.PageChange(0);
  settle();
  EXPECT_EQ(text("Order"), "人気順");
  // With the change above, these make three steps through three orders: newest, most starred, most
  // played and back to 0.
  d.NarabiChange();
  d.NarabiChange();
  EXPECT_EQ(d.ordermode, 0) << "after most played comes newest again";

  // Search: exactly one match shows; a shared ID shows nothing; slot 10006 keeps the last find.
  component<InputField>("Field").SetText(std::string(kPlayer) + "-0004");
  // C4 is outside the page on show, which holds C7 to C3 only up to row 4, so its name in row 5
  // can only come from the search.
  d.IdSearch();
  settle();
  EXPECT_TRUE(shown("Row5"));
  EXPECT_EQ(text("Name5"), "C4");
  EXPECT_EQ(prefs().getString("Make10006", ""), "1C4");
  // A second record under the ID of C1 makes the next search find two. The row left visible by the
  // previous search must then be hidden, while slot 10006 still holds C4.
  addCourse(std::string(kPlayer) + "-0001", "twin", 0, 0, 20);
  component<InputField>("Field").SetText(std::string(kPlayer) + "-0001");
  d.IdSearch();
  settle();
  EXPECT_FALSE(shown("Row5"));
  EXPECT_EQ(prefs().getString("Make10006", ""), "1C4");
}

TEST_F(OnlineCoursesTest, BrowserShowsItsErrorLines) {
  breakStore();
  begin();
  go("Browser");
  settle();
  EXPECT_EQ(text("Name0"), "取得できませんでした…");
  EXPECT_EQ(text("Name1"), "接続を確認してね");
  // The loading panel stays up after a failure, unlike after a list that arrived.
  EXPECT_TRUE(shown("Loading"));
}

TEST_F(OnlineCoursesTest, MissesClearsAndStarsStepTheCounters) {
  begin();
  const std::string cid = std::string(kPlayer) + "-0002";
  addCourse(cid, "C", 0, 0, 1);
  // Downloaded slots start at 10001, and the course ID is found under the slot less 10000, so
  // 10003 reads OnlineCID3.
  prefs().setInt("MakeData", 10003);
  prefs().setString("OnlineCID3", cid);
  go("Miss");
  // The count is not made at once, so game time has to pass before the store is waited for. The
  // clear below is given longer, 1.1 seconds.
  seconds(0.6);
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1);
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 0);
  go("Clear");
  EXPECT_EQ(text("Label"), "☆をつける");
  seconds(1.1);
  settle();
  // A clear counts as a play too: the miss made it 1 and the clear makes it 2, while the clear
  // counter goes from 0 to 1.
  EXPECT_EQ(courses(cid)[0].getInt("play"), 2);
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 1);

  auto& c = component<CourseDownloadPlay>("C");
  c.Star();
  c.Star();  // pressed again before the first answer: ignored
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1);
  EXPECT_TRUE(c.Starsend);
  EXPECT_EQ(text("Label"), "☆を取り消す");
  // Once a star is sent, the same button takes it back, so the counter returns to 0 and the label
  // to its first text.
  c.Star();
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 0);
  EXPECT_EQ(text("Label"), "☆をつける");

  // A local slot or the paste slot has no course online: nothing changes.
  for (int slot : {2, 10000}) {
    prefs().setInt("MakeData", slot);
    go("Miss");
    seconds(0.6);
    settle();
  }
  // Still the miss and the clear from above; neither of the two extra misses was counted.
  EXPECT_EQ(courses(cid)[0].getInt("play"), 2);
}

TEST_F(OnlineCoursesTest, TheOnlinePlayScreenCountsAClearAndOffersTheStar) {
  // Runs the game's own scene, not one written in the test. It is entered again below, after the
  // slot is filled, so that it opens on the prepared course.
  startOwnAssets("CourseMakePlayOnline");
  const std::string cid = std::string(kPlayer) + "-0005";
  addCourse(cid, "C", 0, 0, 1);
  // A course is one character per cell, and cell (x, y) sits at y * kWidth + x. The loop sets x 0
  // to 12 in row 0, and the goal is one row further at x 6.
  std::string course(course::kFullLength, '0');
  for (int x = 0; x <= 12; ++x) course[static_cast<size_t>(x)] = '1';
  course[course::kWidth + 6] = '?';  // the goal at (6, 1)
  prefs().setString("Make10001", course);
  prefs().setString("OnlineCID1", cid);
  prefs().setInt("MakeData", 10001);
  go("CourseMakePlayOnline");
  // The direction is held for 1.5 seconds to bring the player to the goal, then released so that
  // no input is left on while the clear screen comes up.
  host->input().setAxis("Horizontal", 1);
  seconds(1.5);
  host->input().setAxis("Horizontal", 0);
  seconds(3);  // the clear banner comes a moment after the orb, and counts a second later
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 1);
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1);
  // Looked up by type, so the test does not depend on what the scene calls the entity.
  auto* star = world().findComponent<CourseDownloadPlay>();
  ASSERT_NE(star, nullptr) << "the clear screen's star button";
  star->Star();
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1);
}

}  // namespace
}  // namespace zop::test
