/*
 * Runs one upload as a chain of store answers: CourseUp claims the player ID, send looks up the
 * course ID, fills the record and saves it, and a good save loads the next scene. The ID, name and
 * slot come from start, so it has to run before CourseUp. A branch that stops the chain ends in
 * busy(false, ...), directly or through failed, which clears uploading_ so the player can press
 * again.
 */
#include "game/online/CourseUpload.h"

#include <ctime>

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
#include "game/online/OnlineWords.h"
#include "game/online/PlayerClaim.h"

using namespace zop;

namespace {
// The moment a local date and time names, for the store (which keeps moments in UTC).
StoreDate moment(const LocalTime& t) {
  // std::tm counts years from 1900 and months from 0, so August 2024 goes in as 124 and 7.
  std::tm local{};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;
  local.tm_mday = t.day;
  local.tm_hour = t.hour;
  local.tm_min = t.minute;
  local.tm_sec = t.second;
  // A negative value lets mktime work out whether daylight saving time applies at that date.
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  // mktime answers -1 for a time it cannot represent; the current moment is used then.
  if (seconds == static_cast<std::time_t>(-1)) return StoreDate::now();
  return StoreDate{static_cast<std::int64_t>(seconds) * 1000};
}
}  // namespace

void CourseUpload::start() {
  PreferenceStore& store = world().prefs();
  ID = savekeys::playerId(store);
  username = savekeys::playerName(store);
  Slotnumber = savekeys::makeData(store);
  if (Text* t = Coursename.get()) t->text = savekeys::courseName(store, Slotnumber);
  CourseID = IDmaker::courseId(ID, Slotnumber);
  savekeys::setLastUploadCourseId(store, CourseID);
}

void CourseUpload::busy(bool on, const std::string& line) {
  uploading_ = on;
  if (Text* t = status.get()) t->text = line;
  if (Entity* b = uploadButton.get())
    if (auto* s = b->get<Selectable>()) s->SetInteractable(!on);
}

void CourseUpload::failed(const StoreError& error) {
  std::string reason;
  if (error.code == storeCode::kValidation) {
    // The same bounds as the server's: find the value the player can change.
    const PreferenceStore& store = world().prefs();
    // Checked in order, so only the first value out of bounds is named; when all three fit, reason
    // stays empty and the line gives none.
    if (!online::fits(online::kCourseClass, online::kPlayerName, username)) reason = kBadPlayerName;
    else if (!online::fits(online::kCourseClass, online::kCourseName, savekeys::courseName(store, Slotnumber)))
      reason = kBadCourseName;
    else if (!online::fits(online::kCourseClass, online::kCourseData, savekeys::course(store, Slotnumber)))
      reason = kBadCourse;
  }
  busy(false, kFailedStart + online::failureWords(error, reason));
}

void CourseUpload::CourseUp() {
  // The flag stops a second call even when uploadButton is unset and nothing could be disabled.
  if (uploading_) return;
  if (!world().services().store) {
    busy(false, kFailed);
    return;
  }
  const WallClock* clock = world().services().clock;
  // Taken at the press, so waiting for the claim and the lookup does not move the upload time.
  uploadtime = clock ? clock->now() : LocalTime{};
  busy(true, "アップロードしています…");
  online::withClaim(world(), [this](const online::ClaimOutcome& claimed) {
    if (!claimed.ok()) {
      failed(*claimed.error);
      return;
    }
    send(claimed.playerId, true);
  }, &guard_);
}

void CourseUpload::send(const std::string& playerId, bool mayHeal) {
  ObjectStore* online = world().services().store;
  if (!online) {
    busy(false, kFailed);
    return;
  }
  if (playerId != ID) {
    // The claim gave this installation a new ID: the course goes up under it.
    ID = playerId;
    // The schema accepts a course ID only if it starts with the uploader's ID, so both change
    // together, before the lookup uses them.
    CourseID = IDmaker::courseId(ID, Slotnumber);
    savekeys::setLastUploadCourseId(world().prefs(), CourseID);
  }
  online->query(online::courseById(CourseID), [this, online, mayHeal](const QueryResult& found) {
    if (!found.ok()) {
      failed(*found.error);
      return;
    }
    StoreRecord target = found.records.empty() ? StoreRecord(std::string(online::kCourseClass)) : found.records.front();
    const PreferenceStore& store = world().prefs();
    target.set(online::kCourseId, CourseID);
    target.set(online::kUploaderId, ID);
    target.set(online::kCourseName, savekeys::courseName(store, Slotnumber));
    target.set(online::kPlayerName, username);
    // An overwritten course starts over too: its old stars, plays and clears are lost.
    target.set(online::kStars, 0);
    target.set(online::kPlays, 0);
    target.set(online::kClears, 0);
    target.set(online::kCourseData, savekeys::course(store, Slotnumber));
    // The server stamps its own time; the embedded store keeps this one.
    target.set(online::kUploadTime, moment(uploadtime));
    online->save(target, [this, mayHeal](const SaveResult& saved) {
      if (!saved.ok()) {
        // The retry passes mayHeal as false, so a second clash ends in failed instead of looping.
        if (mayHeal && online::claimedElsewhere(*saved.error)) {
          online::reclaim(world(), ID, [this](const online::ClaimOutcome& claimed) {
            if (!claimed.ok()) failed(*claimed.error);
            else send(claimed.playerId, false);
          }, &guard_);
          return;
        }
        failed(*saved.error);
        return;
      }
      busy(false, "");
      world().scenes().load("CourseUploadFinish");
    }, &guard_);
  }, &guard_);
}

ZOP_COMPONENT(CourseUpload)
