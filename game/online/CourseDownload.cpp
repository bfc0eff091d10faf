#include "game/online/CourseDownload.h"

#include <cstdio>
#include <ctime>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/ui/Selectable.h"
#include "game/frame/SaveKeys.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "game/online/OnlineWords.h"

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

// A counter the record has no value for is kept as -1, which the preview shows as absent.
int countOrAbsent(const StoreRecord& record, std::string_view field) {
  return record.has(field) ? static_cast<int>(record.getInt(field)) : -1;
}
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
  if (!date) return "";
  // The server stamps the moment of the upload: show it in the player's own time zone.
  const std::time_t seconds = static_cast<std::time_t>(date->millis >= 0 ? date->millis / 1000 : (date->millis - 999) / 1000);
  std::tm local{};
  if (!localtime_r(&seconds, &local) || local.tm_year + 1900 < 1 || local.tm_year + 1900 > 9999) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

std::string CourseDownload::countText(const StoreRecord& record, std::string_view field) {
  return record.has(field) ? std::to_string(record.getInt(field)) : "-";
}

void CourseDownload::start() {
  page = 0;
  setActive(loadingcanvas, true);
  LoadingCourseData();
}

// Polled every frame, so code that changes page need not touch the back button.
void CourseDownload::update() { setActive(back, page != 0); }

void CourseDownload::showRow(int row, bool on) {
  if (row >= 0 && static_cast<size_t>(row) < UIpanel.size()) setActive(UIpanel[row], on);
}

void CourseDownload::usable(int row, bool on) {
  // A row that holds a line instead of a course opens nothing.
  if (row >= 0 && static_cast<size_t>(row) < UIpanel.size())
    if (Entity* e = UIpanel[static_cast<size_t>(row)].get())
      if (auto* s = e->get<Selectable>()) s->SetInteractable(on);
}

// The argument is a step, not a page number: -1 on page 0 is held at 0 and loads that page again.
// Rows are hidden first, so courses of the old page cannot be picked while the answer is pending.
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
  // Only the newest request's answer may fill the rows.
  listGuard_.reset();
  if (!store) {
    listFailed(StoreError{StoreErrorKind::Network, "no store"});
    return;
  }
  const auto order = static_cast<online::CourseOrder>(ordermode >= 0 && ordermode <= 2 ? ordermode : 0);
  store->query(online::courseList(order, page), [this](const QueryResult& r) {
    if (!r.ok()) {
      listFailed(*r.error);
      return;
    }
    listArrived(r.records);
  }, &listGuard_);
}

void CourseDownload::listFailed(const StoreError& error) {
  // The rows of the page before are no longer what the lines describe: none can be picked.
  shownPage_.clear();
  setText(stagename, 0, kListFailed);
  setText(stagename, 1, online::refused(error) ? online::kRefused : online::busy(error) ? online::kBusy : kCheckConnection);
  for (size_t row : {0u, 1u}) {
    setText(username, row, "");
    setText(star, row, "");
  }
  // The lines must be seen even where the page had hidden the rows, and not under the cover.
  showRow(0, true);
  showRow(1, true);
  usable(0, false);
  usable(1, false);
  for (int row = 2; row < online::kCoursesPerPage; ++row) showRow(row, false);
  setActive(next, false);
  setActive(loadingcanvas, false);
}

void CourseDownload::showCourse(const StoreRecord& record, int row) {
  const auto i = static_cast<size_t>(row);
  setText(stagename, i, record.getString(online::kCourseName));
  setText(username, i, "作者:" + record.getString(online::kPlayerName));
  setText(star, i, "☆評価:" + countText(record, online::kStars));
}

void CourseDownload::listArrived(const std::vector<StoreRecord>& records) {
  const int shown = std::min(static_cast<int>(records.size()), online::kCoursesPerPage);
  shownPage_.assign(records.begin(), records.begin() + shown);
  for (int row = 0; row < shown; ++row) {
    showCourse(shownPage_[static_cast<size_t>(row)], row);
    usable(row, true);
  }
  // A row with no course of this page would offer another page's course: hide it.
  for (int row = 0; row < online::kCoursesPerPage; ++row) showRow(row, row < shown);
  if (shown == 0) {
    setText(stagename, 0, kNoCourses);
    setText(username, 0, "");
    setText(star, 0, "");
    showRow(0, true);
    usable(0, false);
  }
  setActive(next, static_cast<int>(records.size()) > online::kCoursesPerPage);
  setActive(loadingcanvas, false);
}

void CourseDownload::Pick(int slot) {
  const int k = slot - savekeys::kPastedCourseSlot;
  const StoreRecord* record = nullptr;
  if (k >= 1 && k <= online::kCoursesPerPage && static_cast<size_t>(k) <= shownPage_.size())
    record = &shownPage_[static_cast<size_t>(k - 1)];
  else if (k == savekeys::kSearchedOnlineEntry && searched_)
    record = &*searched_;
  PreferenceStore& store = world().prefs();
  savekeys::setMakeData(store, slot);
  if (!record) return;  // nothing shown there: the slot keeps what it held
  // Memory only: the next change of scene writes it, as for any other choice.
  const std::string name = record->getString(online::kCourseName);
  savekeys::setOnlineCourseId(store, k, record->getString(online::kCourseId));
  savekeys::setOnlineCourseName(store, k, name);
  savekeys::setOnlineUploader(store, k, record->getString(online::kPlayerName));
  savekeys::setOnlineStars(store, k, countOrAbsent(*record, online::kStars));
  savekeys::setOnlinePlays(store, k, countOrAbsent(*record, online::kPlays));
  savekeys::setOnlineClears(store, k, countOrAbsent(*record, online::kClears));
  savekeys::setOnlineUploadTime(store, k, timeText(*record));
  saveslot = slot;
  savekeys::setCourse(store, saveslot, record->getString(online::kCourseData));
  savekeys::setCourseName(store, saveslot, name);
}

void CourseDownload::NarabiChange() {
  page = 0;
  setActive(loadingcanvas, true);
  // Steps 0, 1, 2 and back to 0; a value out of range also restarts at 0.
  ordermode = ordermode >= 2 || ordermode < 0 ? 0 : ordermode + 1;
}

void CourseDownload::say(const std::string& line) {
  if (Text* t = searchLine.get()) t->text = line;
}

void CourseDownload::SearchOn(int a) {
  setActive(SearchPanel, a != 0);
  say("");
}

void CourseDownload::IdSearch() {
  setActive(SearchResult, false);
  say("");
  ObjectStore* store = world().services().store;
  const InputField* field = inputField.get();
  if (!store || !field) return;
  searchGuard_.reset();
  // No course can have an ID that the store would refuse to look for.
  if (!online::fitsCourseId(field->text)) {
    say(kNothingFound);
    return;
  }
  store->query(online::courseById(field->text), [this](const QueryResult& r) {
    if (!r.ok()) {
      say(online::refused(*r.error) ? online::kRefused : online::busy(*r.error) ? online::kBusy : kSearchFailed);
      return;
    }
    if (r.records.size() != 1) {
      say(kNothingFound);
      return;
    }
    searched_ = r.records.front();
    usable(kSearchRow, true);
    setActive(SearchResult, true);
    showCourse(*searched_, kSearchRow);
    showRow(kSearchRow, true);
  }, &searchGuard_);
}

ZOP_COMPONENT(CourseDownload)
