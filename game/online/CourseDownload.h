#pragma once
// The online course menu: uploaded courses five at a time, newest, most starred or most played
// first, page by page, and one course found by its course ID. A page's courses are kept in
// memory; the course the player picks is copied into its online slot (rows 1-5: slots
// 10001-10005, the search: 10006) only then, so paging writes nothing to the saved state. A
// result that a later page, order or search has superseded is dropped, so the rows always match
// the page shown.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"
#include "engine/platform/StoreRecord.h"
#include "engine/platform/StoreResult.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class CourseDownload final : public zop::Component {
 public:
  std::vector<zop::EntityRef> UIpanel;          ///< rows 0-4: the page; row 5: the search result
  std::vector<zop::CompRef<zop::Text>> stagename, username, star;
  int saveslot = 0;
  int page = 0;
  int ordermode = 0;
  zop::CompRef<zop::Text> narabi;
  zop::EntityRef loadingcanvas;
  zop::EntityRef next, back;
  zop::CompRef<zop::InputField> inputField;
  zop::EntityRef SearchPanel, SearchResult;
  zop::CompRef<zop::Text> searchLine;  ///< under the search box: nothing found, or why it failed

  void start() override;
  void update() override;
  void PageChange(int i);
  void LoadingCourseData();
  void NarabiChange();
  void SearchOn(int a);
  void IdSearch();
  /// A row's button: copies that row's course into its online slot (10001-10006) and makes it
  /// the current slot, before the preview or the play screen opens.
  void Pick(int slot);

  /// The name of an order: "新着順", "人気順", "プレイ回数順".
  static const char* orderName(int ordermode);
  /// An upload time in the player's local time: "2026/12/23 12:00:00"; "" when the record has
  /// none the game can show.
  static std::string timeText(const zop::StoreRecord& record);
  /// A counter as the rows show it: its digits, or "-" when the record has no value for it.
  static std::string countText(const zop::StoreRecord& record, std::string_view field);

  static constexpr const char* kListFailed = "取得できませんでした…";
  static constexpr const char* kCheckConnection = "接続を確認してね";
  static constexpr const char* kNoCourses = "まだ コースが ありません";
  static constexpr const char* kNothingFound = "そのIDの コースは みつかりませんでした";
  static constexpr const char* kSearchFailed = "さがせませんでした…接続を確認してね";

  static void reflect(zop::Reflector<CourseDownload>& r) {
    r.field("UIpanel", &CourseDownload::UIpanel)
        .field("stagename", &CourseDownload::stagename)
        .field("username", &CourseDownload::username)
        .field("star", &CourseDownload::star)
        .field("saveslot", &CourseDownload::saveslot)
        .field("page", &CourseDownload::page)
        .field("ordermode", &CourseDownload::ordermode)
        .field("narabi", &CourseDownload::narabi)
        .field("loadingcanvas", &CourseDownload::loadingcanvas)
        .field("next", &CourseDownload::next)
        .field("back", &CourseDownload::back)
        .field("inputField", &CourseDownload::inputField)
        .field("SearchPanel", &CourseDownload::SearchPanel)
        .field("SearchResult", &CourseDownload::SearchResult)
        .field("searchLine", &CourseDownload::searchLine)
        .call("PageChange", &CourseDownload::PageChange)
        .call("LoadingCourseData", &CourseDownload::LoadingCourseData)
        .call("NarabiChange", &CourseDownload::NarabiChange)
        .call("SearchOn", &CourseDownload::SearchOn)
        .call("IdSearch", &CourseDownload::IdSearch)
        .call("Pick", &CourseDownload::Pick);
  }

 private:
  void listArrived(const std::vector<zop::StoreRecord>& records);
  void listFailed(const zop::StoreError& error);
  /// Fills row `row` with a course.
  void showCourse(const zop::StoreRecord& record, int row);
  void showRow(int row, bool on);
  void usable(int row, bool on);
  void say(const std::string& line);
  std::vector<zop::StoreRecord> shownPage_;    ///< the rows' courses, row 0 first
  std::optional<zop::StoreRecord> searched_;   ///< the search row's course
  zop::CallbackGuard listGuard_{[this] { return alive(); }};
  zop::CallbackGuard searchGuard_{[this] { return alive(); }};
};
