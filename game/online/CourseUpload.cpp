/*
 * Publishing is a chain: start() gathers the player, slot and course ID, CourseUp() looks that ID
 * up, the answer fills a record and saves it, and the save's answer opens the next scene. Each end
 * of an upload goes through busy(), which keeps uploading_, the status line and the button in
 * step. Both answers arrive under guard_, which tests alive(), because they use this component's
 * fields.
 */
#include "game/online/CourseUpload.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/ui/Selectable.h"
#include "game/frame/SaveKeys.h"
#include "game/online/IDmaker.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"

using namespace zop;

void CourseUpload::start() {
  PreferenceStore& store = world().prefs();
  ID = savekeys::playerId(store);
  username = savekeys::playerName(store);
  Slotnumber = savekeys::makeData(store);
  if (Text* t = Coursename.get()) t->text = savekeys::courseName(store, Slotnumber);
  // The ID depends only on the player ID and the slot: slot 3 ends in "-0003" every time, so a
  // later upload from it finds the earlier record.
  CourseID = IDmaker::courseId(ID, Slotnumber);
  savekeys::setLastUploadCourseId(store, CourseID);
}

void CourseUpload::busy(bool on, const char* line) {
  uploading_ = on;
  if (Text* t = status.get()) t->text = line;
  if (Entity* b = uploadButton.get())
    if (auto* s = b->get<Selectable>()) s->SetInteractable(!on);
}

void CourseUpload::CourseUp() {
  if (uploading_) return;
  ObjectStore* online = world().services().store;
  if (!online) {
    busy(false, kFailed);
    return;
  }
  const WallClock* clock = world().services().clock;
  uploadtime = clock ? clock->now() : LocalTime{};
  busy(true, "アップロードしています…");
  online->query(online::courseById(CourseID), [this, online](const QueryResult& found) {
    if (!found.ok()) {
      busy(false, kFailed);
      return;
    }
    // Starting from the found record makes the save overwrite it; a fresh one would put two
    // courses under one ID.
    StoreRecord target = found.records.empty() ? StoreRecord(std::string(online::kCourseClass)) : found.records.front();
    const PreferenceStore& store = world().prefs();
    const LocalTime& t = uploadtime;
    // The local time as the moment's calendar text, as the browser shows it back.
    const StoreDate when = StoreDate::fromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second).value_or(StoreDate{});
    target.set(online::kCourseId, CourseID);
    target.set(online::kUploaderId, ID);
    target.set(online::kCourseName, savekeys::courseName(store, Slotnumber));
    target.set(online::kPlayerName, username);
    // An overwrite resets the counters too: a course that had 12 stars starts again at 0.
    target.set(online::kStars, 0);
    target.set(online::kPlays, 0);
    target.set(online::kClears, 0);
    target.set(online::kCourseData, savekeys::course(store, Slotnumber));
    target.set(online::kUploadTime, when);
    online->save(target, [this](const SaveResult& saved) {
      if (!saved.ok()) {
        busy(false, kFailed);
        return;
      }
      busy(false, "");
      world().scenes().load("CourseUploadFinish");
    }, &guard_);
  }, &guard_);
}

ZOP_COMPONENT(CourseUpload)
