#include "game/online/CourseDownload.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "game/frame/SaveKeys.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"

using namespace zop;

namespace {
void setActive(const EntityRef& ref, bool on) {
  if (Entity* e = ref.get()) e->setActive(on);
}
void setText(const std::vector<CompRef<Text>>& texts, size_t i, std::string s) {
  if (i < texts.size())
    if (Text* t = texts[i].get()) t->text = std::move(s);
}
constexpr int kSearchRow = 5;
}  // namespace

const char* CourseDownload::orderName(int mode) {
  switch (mode) {
    case 1: return "人気順";
    case 2: return "プレイ回数順";
    default: return "新着順";
  }
}

std::string CourseDownload::timeText(const StoreRecord& record) {
  const auto date = record.getDate(online::kUploadTime);
  if (!date) return record.getString(online::kUploadTime);
  // Uploads store the local time as its calendar text: show it back as it was.
  const std::string iso = date->iso();  // YYYY-MM-DDTHH:MM:SS.mmmZ
  if (iso.size() < 19) return iso;
  return iso.substr(0, 4) + "/" + iso.substr(5, 2) + "/" + iso.substr(8, 2) + " " + iso.substr(11, 8);
}

void CourseDownload::start() {
  page = 0;
  setActive(loadingcanvas, true);
  LoadingCourseData();
}

void CourseDownload::update() { setActive(back, page != 0); }

void CourseDownload::showRow(int row, bool on) {
  if (row >= 0 && static_cast<size_t>(row) < UIpanel.size()) setActive(UIpanel[row], on);
}

void CourseDownload::PageChange(int i) {
  page += i;
  if (page < 0) page = 0;
  setActive(loadingcanvas, true);
  for (int row = 0; row < online::kCoursesPerPage; ++row) showRow(row, false);
  LoadingCourseData();
}

void CourseDownload::LoadingCourseData() {
  if (Text* t = narabi.get()) t->text = orderName(ordermode);
  ObjectStore* store = world().services().store;
  // Only the newest request's answer may fill the rows and the slots.
  listGuard_.reset();
  if (!store) {
    listFailed();
    return;
  }
  const auto order = static_cast<online::CourseOrder>(ordermode >= 0 && ordermode <= 2 ? ordermode : 0);
  store->query(online::courseList(order, page), [this](const QueryResult& r) {
    if (!r.ok()) {
      listFailed();
      return;
    }
    listArrived(r.records);
  }, &listGuard_);
}

void CourseDownload::listFailed() {
  setText(stagename, 0, "取得できませんでした…");
  setText(stagename, 1, "接続を確認してね");
  for (size_t row : {0u, 1u}) {
    setText(username, row, "");
    setText(star, row, "");
  }
  // The lines must be seen even where the page had hidden the rows; the overlay stays up.
  showRow(0, true);
  showRow(1, true);
  for (int row = 2; row < online::kCoursesPerPage; ++row) showRow(row, false);
}

void CourseDownload::keep(const StoreRecord& record, int k) {
  PreferenceStore& store = world().prefs();
  const std::string name = record.getString(online::kCourseName);
  savekeys::setOnlineCourseId(store, k, record.getString(online::kCourseId));
  savekeys::setOnlineCourseName(store, k, name);
  savekeys::setOnlineUploader(store, k, record.getString(online::kPlayerName));
  savekeys::setOnlineStars(store, k, static_cast<int>(record.getInt(online::kStars)));
  savekeys::setOnlinePlays(store, k, static_cast<int>(record.getInt(online::kPlays)));
  savekeys::setOnlineClears(store, k, static_cast<int>(record.getInt(online::kClears)));
  savekeys::setOnlineUploadTime(store, k, timeText(record));
  const size_t row = static_cast<size_t>(k - 1);
  setText(stagename, row, name);
  setText(username, row, "作者:" + record.getString(online::kPlayerName));
  setText(star, row, "☆評価:" + std::to_string(record.getInt(online::kStars)));
  saveslot = savekeys::onlineCourseSlot(k);
  savekeys::setCourse(store, saveslot, record.getString(online::kCourseData));
  savekeys::setCourseName(store, saveslot, name);
}

void CourseDownload::listArrived(const std::vector<StoreRecord>& records) {
  const int shown = std::min(static_cast<int>(records.size()), online::kCoursesPerPage);
  for (int r = 1; r <= shown; ++r) keep(records[static_cast<size_t>(r - 1)], r);
  // A row with no course of this page would offer a slot left from another page: hide it.
  for (int row = 0; row < online::kCoursesPerPage; ++row) showRow(row, row < shown);
  setActive(next, static_cast<int>(records.size()) > online::kCoursesPerPage);
  setActive(loadingcanvas, false);
  // The slots are a copy of the server's list: a failed write is logged and tried again later.
  static_cast<void>(world().prefs().flushIfDirty());
}

void CourseDownload::NarabiChange() {
  page = 0;
  setActive(loadingcanvas, true);
  ordermode = ordermode >= 2 || ordermode < 0 ? 0 : ordermode + 1;
}

void CourseDownload::SearchOn(int a) { setActive(SearchPanel, a != 0); }

void CourseDownload::IdSearch() {
  setActive(SearchResult, false);
  ObjectStore* store = world().services().store;
  const InputField* field = inputField.get();
  if (!store || !field) return;
  searchGuard_.reset();
  store->query(online::courseById(field->text), [this](const QueryResult& r) {
    if (!r.ok() || r.records.size() != 1) return;
    setActive(SearchResult, true);
    keep(r.records.front(), kSearchRow + 1);
    showRow(kSearchRow, true);
    static_cast<void>(world().prefs().flushIfDirty());
  }, &searchGuard_);
}

ZOP_COMPONENT(CourseDownload)
