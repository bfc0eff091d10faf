// Online courses over the embedded store: the upload and its finished screen, the browser's
// pages, orders and search, and the counters and stars of a downloaded course's play.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/platform/Records.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/OS.h"
#include "game/online/CourseDownload.h"
#include "game/online/CourseCounters.h"
#include "game/online/CourseDownloadPlay.h"
#include "game/online/CourseUpFinishUICID.h"
#include "game/online/CourseUpload.h"
#include "game/online/OnlineQueries.h"
#include "game/course/CourseFormat.h"
#include "game/course/CoursePreview.h"
#include "game/online/OnlineSchema.h"
#include "game/online/OnlineWords.h"
#include "game/online/PlayerClaim.h"
#include "engine/ui/Interface.h"
#include "tests/game/online/OnlineFixture.h"

namespace zop::test {
namespace {

// The process's time zone for one test.
class LocalZone {
 public:
  // The old value is copied before setenv, because the pointer from getenv may not outlast the
  // change. tzset then makes the C library's local time functions use the new zone.
  explicit LocalZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Puts back the earlier state when the test ends, also when an ASSERT leaves it early, so that
  // later tests in the process do not run in this zone.
  ~LocalZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  // Without a value when TZ was not set at all. That case is kept apart from an empty TZ, since
  // the destructor must then remove the variable and not set it to "".
  std::optional<std::string> old_;
};

// Builds small scenes in JSON around the online components. A test calls begin(), sets the
// preferences a component reads, loads its scene with go(), and calls settle() before it checks
// the screen, the preferences or the stored records.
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
    // refs holds the entity lists for UIpanel, stagename, username and star, in that order. One
    // index stands for the same row in all four lists, so they must grow together.
    std::string rows, refs[4];
    // Rows 0 to 4 hold a page of the list. Row 5 is the search result: the browser scene names r5
    // both as the last UIpanel entry and as SearchResult.
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i);
      // Each row's text ends with a comma, which is why rows can be put straight before the Order
      // entity when the browser scene is joined together.
      rows += R"({"name": "Row)" + n + R"(", "id": "r)" + n + R"(", "components": [{"type": "Button"}]}, {"name": "Name)" + n + R"(", "id": "n)" + n +
              R"(", "components": [{"type": "Text"}]}, {"name": "User)" + n + R"(", "id": "u)" + n +
              R"(", "components": [{"type": "Text"}]}, {"name": "Star)" + n + R"(", "id": "s)" + n + R"(", "components": [{"type": "Text"}]},)";
      // The reference lists close with a bracket right after the last entry, so here the comma
      // goes before each entry except the first; a trailing one would not be valid JSON.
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
      {"name": "SearchLine", "id": "line", "components": [{"type": "Text"}]},
      {"name": "D", "components": [{"type": "CourseDownload", "fields": {"UIpanel": [)" + refs[0] + R"(], "stagename": [)" + refs[1] +
                                    R"(], "username": [)" + refs[2] + R"(], "star": [)" + refs[3] + R"(],
        "narabi": {"entity": "order"}, "loadingcanvas": {"entity": "loading"}, "next": {"entity": "next"}, "back": {"entity": "back"},
        "inputField": {"entity": "field"}, "SearchPanel": {"entity": "search"}, "SearchResult": {"entity": "r5"},
        "searchLine": {"entity": "line"}}}]}])");
    // The flag makes this component count a miss, which steps only the play counter. The Clear
    // scene leaves it unset and counts both a play and a clear.
    scene("Miss", R"([{"name": "M", "components": [{"type": "CourseDownloadPlay", "fields": {"死んだとき": true}}]}])");
    scene("Clear", R"([{"name": "C", "components": [{"type": "CourseDownloadPlay", "fields": {"starbutton": {"entity": "label"}}}]},
      {"name": "Label", "id": "label", "components": [{"type": "Text"}]}])");
  }
  // breakStore() and script() have to come before this call, because the store is opened with the
  // start. The ID is set afterwards, through the preferences of the running game.
  void begin() {
    start("Room");
    prefs().setString("ID", kPlayer);
  }
  std::vector<StoreRecord> courses(const std::string& cid) { return found(online::courseById(cid)); }
  // The day gives both the upload time, 10:00 UTC in December 2026, and the end of the course
  // string, so day 7 stores "127" and a test can tell which course it got. The date is
  // dereferenced unchecked, so the day must exist in December.
  void addCourse(const std::string& cid, const std::string& name, int stars, int plays, int day) {
    StoreRecord r{std::string(online::kCourseClass)};
    r.set(online::kCourseId, cid);
    r.set(online::kUploaderId, kPlayer);
    r.set(online::kCourseName, name);
    r.set(online::kPlayerName, "Zop");
    r.set(online::kStars, stars);
    r.set(online::kPlays, plays);
    r.set(online::kClears, 0);
    r.set(online::kCourseData, "12" + std::to_string(day));
    r.set(online::kUploadTime, *StoreDate::fromCivil(2026, 12, day, 10, 0, 0));
    put(r);
  }
  // Reads the entity's own active flag, not that of its parents. The entity must exist, since the
  // result of the search is used without a check.
  bool shown(const std::string& e) { return world().findAny(e)->activeSelf(); }
};

TEST_F(OnlineCoursesTest, UploadPublishesTheSlotUnderItsCourseIdOnceAndOverwritesOnReupload) {
  begin();
  // The number in MakeData picks the slot: 3 leads to the keys MakeName3 and Make3 and to the
  // ending 0003 of the course ID. All are set before the load, as the name and CID are checked
  // right after it.
  prefs().setInt("MakeData", 3);
  prefs().setString("MakeName3", "たきのぼり");
  prefs().setString("Make3", "1112");
  go("Upload");
  EXPECT_EQ(text("Name"), "たきのぼり");
  EXPECT_EQ(prefs().getString("CID", ""), "2648-4437-4405-0003");
  auto& up = component<CourseUpload>("U");
  // In POSIX notation "JST-9" lies nine hours ahead of UTC. With this zone the fixture's noon must
  // be stored as 03:00 UTC, so an upload that kept the local time unchanged would fail the date
  // check below.
  LocalZone zone("JST-9");
  up.CourseUp();
  up.CourseUp();  // a second press while the first runs makes no second record
  EXPECT_TRUE(up.uploading());
  settle();
  ASSERT_EQ(active(), "CourseUploadFinish");
  auto found = courses("2648-4437-4405-0003");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].getString("Cdata"), "1112");
  EXPECT_EQ(found[0].getString("CName"), "たきのぼり");
  EXPECT_EQ(found[0].getString("Name"), "Zop");
  EXPECT_EQ(found[0].getInt("play"), 0);
  EXPECT_EQ(found[0].getDate("UploadTime"), StoreDate::fromCivil(2026, 12, 23, 3, 0, 0)) << "the moment, 12:00 in Tokyo";

  // Played and starred, then uploaded again: the same record, counters back to 0.
  StoreRecord played = found[0];
  // The copy found above still stands for the stored record, so saving it steps the counters there
  // and adds no second record. The upload that follows then has something to reset.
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

  // The finished screen's message contains this version, so it is fixed before the load to make
  // the whole string predictable.
  OS::Ver = "1.0";
  go("Finished");
  EXPECT_EQ(text("Id"), "2648-4437-4405-0003");
  EXPECT_EQ(component<CourseUpFinishUICID>("F").message(),
            "【ゾップの冒険 v.1.0 コースエディットモード】Zopさんがコースを投稿しました！\nコース名:たきのぼり\nコースID:2648-4437-4405-0003\n"
            "#ゾップの冒険 #ZopsAdventure ");
}

TEST_F(OnlineCoursesTest, AFailedUploadStaysWithALineAndCanBeTriedAgain) {
  // Has to run before begin(): the folder it makes takes the place of the database file, so the
  // store cannot open it.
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
  // Course i was uploaded on day i and has 10 - i plays, so newest first and most played first
  // give opposite orders: C7 leads the one with 3 plays, C1 the other with 9. C7 has 7 % 3 = 1
  // star.
  for (int i = 1; i <= 7; ++i) addCourse(std::string(kPlayer) + "-000" + std::to_string(i), "C" + std::to_string(i), i % 3, 10 - i, i);
  LocalZone zone("JST-9");  // the stored times are UTC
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
  EXPECT_FALSE(prefs().has("Make10001")) << "a page is kept in memory until a row is picked";
  EXPECT_FALSE(prefs().has("OnlineCID1"));
  // Rows are picked by slot number, 10001 for row 0. The course goes under that full number, as in
  // Make10001, while the online details use it less 10000, as in OnlineCID1.
  d.Pick(10001);
  EXPECT_EQ(prefs().getInt("MakeData", 0), 10001);
  EXPECT_EQ(prefs().getString("Make10001", ""), "127");
  EXPECT_EQ(prefs().getString("MakeName10001", ""), "C7");
  EXPECT_EQ(prefs().getString("OnlineCID1", ""), std::string(kPlayer) + "-0007");
  EXPECT_EQ(prefs().getInt("Onlinestar1", -2), 1);
  // addCourse stored 10:00 UTC on day 7, and the zone set above adds nine hours.
  EXPECT_EQ(prefs().getString("OnlineUploadTime1", ""), "2026/12/07 19:00:00") << "the moment in the player's time zone";
  EXPECT_FALSE(prefs().has("OnlineCID2")) << "only the picked row";

  // The argument is a step and not a page number. A page holds five courses, so C7 to C3 fill the
  // first and two of the seven are left for the second.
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
  // The first request would show page 0 with C7 on top. Its answer must be dropped even if it
  // arrives, or the rows would no longer match the page number.
  d.PageChange(1);
  settle();
  EXPECT_EQ(d.page, 1);
  EXPECT_EQ(text("Name0"), "C2");
  // The second row of page 2 is C1, uploaded on day 1, so its course string is "121".
  d.Pick(10002);
  EXPECT_EQ(prefs().getString("Make10002", ""), "121");
  EXPECT_EQ(prefs().getString("Make10001", ""), "127") << "the slot of a row not picked keeps the earlier pick";

  // A new order goes back to the first page, as the old page number means nothing in it. The step
  // of 0 that follows asks for the current page without moving.
  d.NarabiChange();
  EXPECT_EQ(d.page, 0);
  d.PageChange(0);
  settle();
  EXPECT_EQ(text("Order"), "人気順");
  // There are three orders, so with the change above these two make a full round: 0, 1, 2 and back
  // to 0.
  d.NarabiChange();
  d.NarabiChange();
  EXPECT_EQ(d.ordermode, 0) << "after most played comes newest again";

  // Search: a match shows and its pick fills slot 10006; nothing found says so on the box
  // and slot 10006 keeps the last pick.
  component<InputField>("Field").SetText(std::string(kPlayer) + "-0004");
  d.IdSearch();
  settle();
  EXPECT_TRUE(shown("Row5"));
  EXPECT_EQ(text("Name5"), "C4");
  EXPECT_EQ(text("SearchLine"), "");
  // The search result is row 5 and so has slot 10006, beyond the five slots of the list, which
  // leaves the picks made there untouched.
  d.Pick(10006);
  EXPECT_EQ(prefs().getString("Make10006", ""), "124");
  EXPECT_EQ(prefs().getString("OnlineCID6", ""), std::string(kPlayer) + "-0004");
  // A well-formed ID without a course, a text that is no course ID and an empty field must all end
  // in the same line, with the row of the last match hidden again.
  for (const char* typed : {"2648-4437-4405-0099", "2648 4437", ""}) {
    component<InputField>("Field").SetText(typed);
    d.IdSearch();
    settle();
    EXPECT_FALSE(shown("Row5")) << typed;
    EXPECT_EQ(text("SearchLine"), CourseDownload::kNothingFound) << typed;
  }
  EXPECT_EQ(prefs().getString("Make10006", ""), "124");
}

TEST_F(OnlineCoursesTest, BrowserShowsItsErrorLines) {
  breakStore();
  begin();
  go("Browser");
  settle();
  // The error has no text of its own in the scene: it is written into the names of the first two
  // rows.
  EXPECT_EQ(text("Name0"), "取得できませんでした…");
  EXPECT_EQ(text("Name1"), "接続を確認してね");
  EXPECT_FALSE(shown("Loading")) << "the cover goes, so the lines can be read";
  EXPECT_FALSE(shown("Next"));
}

TEST_F(OnlineCoursesTest, MissesClearsAndStarsStepTheCounters) {
  begin();
  const std::string cid = std::string(kPlayer) + "-0002";
  addCourse(cid, "C", 0, 0, 1);
  prefs().setInt("MakeData", 10003);
  // Slot 10003 finds its course through OnlineCID3. Without this ID the play would have no record
  // to step.
  prefs().setString("OnlineCID3", cid);
  go("Miss");
  // The miss is counted a moment after the scene loads, not at once, so game time has to pass
  // before the store is asked. The clear below needs more than a second.
  seconds(0.6);
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1);
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 0);
  go("Clear");
  EXPECT_EQ(text("Label"), "☆をつける");
  seconds(1.1);
  settle();
  // A clear is also a play, so play goes from 1 to 2 while clear goes from 0 to 1.
  EXPECT_EQ(courses(cid)[0].getInt("play"), 2);
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 1);

  auto& c = component<CourseDownloadPlay>("C");
  c.Star();
  c.Star();  // pressed again before the first answer: ignored
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1);
  EXPECT_TRUE(c.Starsend);
  EXPECT_EQ(text("Label"), "☆を取り消す");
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
  EXPECT_EQ(courses(cid)[0].getInt("play"), 2);
}

// The clock of the tests (2026-12-23 12:00) gives the ID form's first group 1952.
bool healedForm(const std::string& id) {
  // The length is 4 + 1 + 4 + 1 + 4 = 14. It is tested first, so the fixed positions read here and
  // in the loop lie inside the string. rfind with position 0 only tests the beginning.
  if (id.size() != 14 || id.rfind("1952-", 0) != 0 || id[9] != '-') return false;
  for (size_t i : {5u, 6u, 7u, 8u, 10u, 11u, 12u, 13u})
    if (id[i] < '0' || id[i] > '9') return false;
  return true;
}

TEST_F(OnlineCoursesTest, AnIdAnotherInstallationHoldsIsReplacedAndTheUploadGoesUpUnderTheNewOne) {
  // The clash shows at the claim (the server knew the ID's owner) or at the save itself.
  for (const bool atSave : {false, true}) {
    SCOPED_TRACE(atSave ? "at the save" : "at the claim");
    // The running game goes first, so that its store and preferences are closed before their
    // folder is deleted. The second pass then starts with no record or ID from the first.
    host.reset();
    std::filesystem::remove_all(temp.path() / "data");
    std::filesystem::create_directories(temp.path() / "data");
    StoreScript& s = script();
    // script() returns the same object in both passes, so what the first one noted or set has to
    // be cleared by hand.
    s.claims.clear();
    s.takenIds.clear();
    if (!atSave) s.takenIds = {kPlayer};
    begin();
    prefs().setInt("MakeData", 3);
    prefs().setString("MakeName3", "たきのぼり");
    prefs().setString("Make3", "1112");
    go("Upload");
    // Here the claim of the old ID succeeds and the first save is refused, which must lead to the
    // same replacement as a refused claim.
    if (atSave) s.saveErrors = {StoreScript::refused(online::kIdClaimed)};
    component<CourseUpload>("U").CourseUp();
    settle();
    ASSERT_EQ(active(), "CourseUploadFinish");
    const std::string id = prefs().getString("ID", "");
    EXPECT_TRUE(healedForm(id)) << id;
    EXPECT_EQ(host->world().services().ui->notice(), online::healedNotice(id));
    // Both ways send exactly two claims, the old ID and then the new one. A third would mean that
    // the replacement was itself replaced or claimed twice.
    EXPECT_EQ(s.claims, (std::vector<std::string>{kPlayer, id}));
    EXPECT_EQ(prefs().getString("CID", ""), id + "-0003");
    auto mine = courses(id + "-0003");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].getString("ID"), id);
    EXPECT_TRUE(courses(std::string(kPlayer) + "-0003").empty());
    // A second store object reads the file itself. The game's own preferences would show the new
    // ID even if it had not been written yet.
    PreferenceStore onDisk(temp.path() / "data" / "preferences.json");
    onDisk.load();
    EXPECT_EQ(onDisk.getString("ID", ""), id) << "kept at once";

    // Claimed for this run: the next upload asks nothing.
    go("Upload");
    component<CourseUpload>("U").CourseUp();
    settle();
    EXPECT_EQ(s.claims.size(), 2u);
    EXPECT_EQ(active(), "CourseUploadFinish");
  }
}

TEST_F(OnlineCoursesTest, UploadFailuresSayWhatHappened) {
  struct Case {
    const char* what;
    std::string playerName, courseName, course;
    // The script hands these out one by one in place of real answers. Both are empty for the cases
    // that fail on the input itself.
    std::deque<StoreError> saveErrors, queryErrors;
    std::string line;
  };
  // Most lines are built as this start, the reason and, for bad input, a second line naming the
  // field. Only the missing answer has a complete line of its own.
  const std::string start = CourseUpload::kFailedStart;
  // A hex escape takes in every hex digit after it. "\x01p" ends before the p, but a letter from a
  // to f in that place would become part of the character.
  const std::vector<Case> cases = {
      {"a name with a control character", "Zo\x01p", "C", "1", {}, {}, start + online::kRefused + "\n" + CourseUpload::kBadPlayerName},
      {"a course name with a control character", "Zop", "C\x7f", "1", {}, {}, start + online::kRefused + "\n" + CourseUpload::kBadCourseName},
      {"a course string with a letter", "Zop", "C", "1A1", {}, {}, start + online::kRefused + "\n" + CourseUpload::kBadCourse},
      {"not the owner", "Zop", "C", "1", {StoreScript::refused(storeCode::kOperationForbidden)}, {}, start + online::kRefused},
      {"a busy server", "Zop", "C", "1", {StoreScript::server(storeCode::kRequestLimit)}, {}, start + online::kBusy},
      {"no answer", "Zop", "C", "1", {}, {StoreScript::network()}, CourseUpload::kFailed},
  };
  StoreScript& s = script();
  begin();
  for (const Case& c : cases) {
    prefs().setInt("MakeData", 4);
    prefs().setString("NAME", c.playerName);
    prefs().setString("MakeName4", c.courseName);
    prefs().setString("Make4", c.course);
    go("Upload");
    // Both queues are replaced for each case, so an error that one case did not use up cannot
    // reach the next.
    s.saveErrors = c.saveErrors;
    s.queryErrors = c.queryErrors;
    auto& up = component<CourseUpload>("U");
    up.CourseUp();
    settle();
    EXPECT_EQ(active(), "Upload") << c.what;
    EXPECT_EQ(text("Status"), c.line) << c.what;
    EXPECT_FALSE(up.uploading()) << c.what;
  }
  // All cases use slot 4, so one look at its course ID shows that no failed upload left a record
  // behind.
  EXPECT_TRUE(courses(std::string(kPlayer) + "-0004").empty());
}

TEST_F(OnlineCoursesTest, BrowserSaysWhyAListOrASearchFailed) {
  StoreScript& s = script();
  begin();
  go("Browser");
  settle();
  auto& d = component<CourseDownload>("D");
  EXPECT_EQ(text("Name0"), CourseDownload::kNoCourses);
  EXPECT_TRUE(shown("Row0"));
  // An empty list is told in the first row's name, so the row has to be visible, but its button
  // must not open anything.
  EXPECT_FALSE(component<Button>("Row0").interactable);
  // The record goes straight to the store and the open browser does not learn of it, so C1 appears
  // only after a later page request succeeds.
  addCourse(std::string(kPlayer) + "-0001", "C1", 0, 0, 1);
  const std::vector<std::pair<StoreError, std::string>> lists = {
      {StoreScript::refused(storeCode::kInvalidQuery), online::kRefused},
      {StoreScript::server(storeCode::kRequestLimit), online::kBusy},
      {StoreScript::network(), "接続を確認してね"},
  };
  for (const auto& [error, line] : lists) {
    // One error for one request: the script removes it as it answers, so the next page request
    // reaches the real store again.
    s.queryErrors = {error};
    d.PageChange(0);
    settle();
    EXPECT_EQ(text("Name0"), "取得できませんでした…") << line;
    EXPECT_EQ(text("Name1"), line);
    EXPECT_FALSE(shown("Loading")) << line;
    EXPECT_FALSE(component<Button>("Row0").interactable) << "a line opens nothing";
    // Calls the pick directly, past the disabled button, so the component itself has to refuse a
    // row that holds no course.
    d.Pick(10001);
    EXPECT_FALSE(prefs().has("OnlineCID1")) << "a row of the failed page cannot be picked";
  }
  d.PageChange(0);
  settle();
  EXPECT_EQ(text("Name0"), "C1");
  EXPECT_TRUE(component<Button>("Row0").interactable);
  s.queryErrors = {StoreScript::network()};
  component<InputField>("Field").SetText(std::string(kPlayer) + "-0001");
  d.IdSearch();
  settle();
  EXPECT_EQ(text("SearchLine"), CourseDownload::kSearchFailed);
  EXPECT_FALSE(shown("Row5"));
  // The typed ID is still in the field and the queued error is used up, so the same search now
  // succeeds and must clear the error line.
  d.IdSearch();
  settle();
  EXPECT_EQ(text("SearchLine"), "");
  EXPECT_TRUE(shown("Row5"));

}

TEST_F(OnlineCoursesTest, ValuesOutOfRangeShowAsAbsent) {
  begin();
  addCourse(std::string(kPlayer) + "-0001", "C1", 0, 0, 1);
  {
    // A damaged or hand-written file: a star count past 32 bits and a date before year 1.
    sqlite3* db = nullptr;
    // A second connection writes to the file directly, because the count does not fit the int that
    // the record's own setter is given here: 5000000000 is above 2147483647.
    ASSERT_EQ(sqlite3_open((temp.path() / "data" / "online.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE \"OnlineCourse\" SET \"star\" = 5000000000, \"UploadTime\" = -99999999999999",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  go("Browser");
  settle();
  EXPECT_EQ(text("Name0"), "C1");
  EXPECT_EQ(text("Star0"), "☆評価:-");
  component<CourseDownload>("D").Pick(10001);
  // The defaults 0 here and "?" below differ from the expected values, so a key that was never
  // written cannot pass for one written as absent.
  EXPECT_EQ(prefs().getInt("Onlinestar1", 0), -1) << "kept as absent for the preview";
  EXPECT_EQ(prefs().getString("OnlineUploadTime1", "?"), "");
  EXPECT_EQ(CoursePreview::clearRate(-1, 0), "-");
}

TEST_F(OnlineCoursesTest, ACounterStepKeepsItsRequestIdAcrossRetriesAndCountsOnce) {
  StoreScript& s = script();
  begin();
  const std::string cid = std::string(kPlayer) + "-0002";
  addCourse(cid, "C", 0, 0, 1);
  prefs().setInt("MakeData", 10003);
  prefs().setString("OnlineCID3", cid);
  // Adding the course was a save too and left an entry in the script's list. It is cleared so that
  // the sizes below count only the steps.
  s.requestIds.clear();

  // The miss reaches the store but its answer is lost: tried later, the store knows the id.
  s.lostAnswers = 1;
  go("Miss");
  seconds(0.6);
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1);
  EXPECT_EQ(online::waitingCounterSteps(world()), 1) << "no answer: kept for later";
  ASSERT_EQ(s.requestIds.size(), 1u);
  // The waiting step is sent again after this time. The first try already raised the counter, so
  // only the repeated request ID keeps play at 1.
  seconds(online::kCounterRetrySeconds);
  settle();
  EXPECT_EQ(online::waitingCounterSteps(world()), 0);
  ASSERT_EQ(s.requestIds.size(), 2u);
  EXPECT_FALSE(s.requestIds[0].empty());
  EXPECT_EQ(s.requestIds[1], s.requestIds[0]);
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1) << "counted once";

  // A failing, then busy server: the star waits, never shown as given before it is.
  go("Clear");
  seconds(1.1);  // the clear screen's own step first
  settle();
  auto& c = component<CourseDownloadPlay>("C");
  // Drops the IDs of the clear screen's own step, so that the list holds the tries of the star
  // alone.
  s.requestIds.clear();
  // Two failures of different kinds, then the queue is empty and the third try reaches the store.
  // That makes three request IDs in all, the same one each time.
  s.saveErrors = {StoreScript::server(500), StoreScript::server(storeCode::kRequestLimit)};
  c.Star();
  settle();
  EXPECT_EQ(text("Label"), "☆をつける");
  seconds(online::kCounterRetrySeconds);
  settle();
  EXPECT_EQ(text("Label"), "☆をつける");
  EXPECT_EQ(courses(cid)[0].getInt("star"), 0);
  // The wait doubles after the second failure, so a single retry time would be too short here.
  seconds(2 * online::kCounterRetrySeconds);
  settle();
  EXPECT_EQ(text("Label"), "☆を取り消す");
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1);
  ASSERT_EQ(s.requestIds.size(), 3u);
  EXPECT_EQ(s.requestIds[2], s.requestIds[0]);
  EXPECT_TRUE(logged("Online: the step star +1 of course " + cid + " is kept for another try in 5 s: server 500"));

  // A server that lost this installation's claim: claim again, then one more try, new id.
  const size_t claims = s.claims.size();
  s.requestIds.clear();
  s.saveErrors = {StoreScript::refused(online::kNoClaim)};
  go("Miss");
  seconds(0.6);
  settle();
  EXPECT_EQ(s.claims.size(), claims + 1);
  // A refusal differs from a lost answer: the step was surely not counted, so the second try may
  // carry a new ID without counting twice.
  ASSERT_EQ(s.requestIds.size(), 2u);
  EXPECT_NE(s.requestIds[1], s.requestIds[0]) << "the refused id is spent on the server";
  EXPECT_EQ(online::waitingCounterSteps(world()), 0);
}

TEST_F(OnlineCoursesTest, TheStarShownIsTheOneTheStoreKeeps) {
  begin();
  const std::string cid = std::string(kPlayer) + "-0002";
  addCourse(cid, "C", 0, 0, 1);
  prefs().setInt("MakeData", 10003);
  prefs().setString("OnlineCID3", cid);
  prefs().setInt("Onlinestar3", 0);
  go("Clear");
  component<CourseDownloadPlay>("C").Star();
  settle();
  // The count was set to 0 before the load and follows the star to 1. The default -2 would show a
  // missing key.
  EXPECT_EQ(prefs().getInt("Onlinestar3", -2), 1) << "the count follows the answer";

  // A new visit of the clear screen starts without the star; the store still has it.
  go("Clear");
  auto& again = component<CourseDownloadPlay>("C");
  EXPECT_EQ(text("Label"), "☆をつける");
  // The screen asks for a star that the store already has from this installation. The answer
  // corrects the screen and leaves the count at 1.
  again.Star();
  settle();
  EXPECT_TRUE(again.Starsend) << "already starred";
  EXPECT_EQ(text("Label"), "☆を取り消す");
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1) << "one star per installation";
  again.Star();
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 0);
  // The opposite mismatch: the press asks to take back a star that is not there. The screen must
  // follow the store, and the count must stay at 0 and not fall to -1.
  again.Starsend = true;  // a screen that believes in a star the store has not
  again.Star();
  settle();
  EXPECT_FALSE(again.Starsend);
  EXPECT_EQ(text("Label"), "☆をつける");
  EXPECT_EQ(courses(cid)[0].getInt("star"), 0);
}

TEST_F(OnlineCoursesTest, TheOnlinePlayScreenCountsAClearAndOffersTheStar) {
  // Runs the game's own play scene in place of the small ones built above, so the goal, the clear
  // banner and the star button are tested together.
  startOwnAssets("CourseMakePlayOnline");
  const std::string cid = std::string(kPlayer) + "-0005";
  addCourse(cid, "C", 0, 0, 1);
  // A course is one character per cell, row after row, so cell (x, y) is at y * kWidth + x. The
  // lowest row gets ground from x = 0 to 12, and the goal stands one row above it.
  std::string course(course::kFullLength, '0');
  for (int x = 0; x <= 12; ++x) course[static_cast<size_t>(x)] = '1';
  course[course::kWidth + 6] = '?';  // the goal at (6, 1)
  prefs().setString("Make10001", course);
  prefs().setString("OnlineCID1", cid);
  prefs().setInt("MakeData", 10001);
  go("CourseMakePlayOnline");
  // Holding right walks the player along the ground into the goal at x = 6. The axis is released
  // afterwards, so the wait for the banner runs without input.
  host->input().setAxis("Horizontal", 1);
  seconds(1.5);
  host->input().setAxis("Horizontal", 0);
  seconds(3);  // the clear banner comes a moment after the orb, and counts a second later
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("clear"), 1);
  EXPECT_EQ(courses(cid)[0].getInt("play"), 1);
  auto* star = world().findComponent<CourseDownloadPlay>();
  ASSERT_NE(star, nullptr) << "the clear screen's star button";
  star->Star();
  settle();
  EXPECT_EQ(courses(cid)[0].getInt("star"), 1);
}

}  // namespace
}  // namespace zop::test
