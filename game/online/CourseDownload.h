#pragma once
// The online course menu: uploaded courses five at a time, newest, most starred or most played
// first, page by page, and one course found by its course ID. Every course shown is copied into
// an online slot (rows 1-5: slots 10001-10005, the search: 10006), so picking a row works like
// picking a local slot. A result that a later page, order or search has superseded is dropped,
// so the rows and the slots always match the page shown.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace zop {
class StoreRecord;
}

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

  void start() override;
  void update() override;
  void PageChange(int i);
  void LoadingCourseData();
  void NarabiChange();
  void SearchOn(int a);
  void IdSearch();

  /// The name of an order: "新着順", "人気順", "プレイ回数順".
  static const char* orderName(int ordermode);
  /// How an upload time is kept and shown: "2026/12/23 12:00:00".
  static std::string timeText(const zop::StoreRecord& record);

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
        .call("PageChange", &CourseDownload::PageChange)
        .call("LoadingCourseData", &CourseDownload::LoadingCourseData)
        .call("NarabiChange", &CourseDownload::NarabiChange)
        .call("SearchOn", &CourseDownload::SearchOn)
        .call("IdSearch", &CourseDownload::IdSearch);
  }

 private:
  void listArrived(const std::vector<zop::StoreRecord>& records);
  void listFailed();
  /// Copies a record into online entry k and fills row k - 1.
  void keep(const zop::StoreRecord& record, int k);
  void showRow(int row, bool on);
  zop::CallbackGuard listGuard_{[this] { return alive(); }};
  zop::CallbackGuard searchGuard_{[this] { return alive(); }};
};
