/*
 * Reports how a downloaded course was played to the store's counters. activated() schedules Miss()
 * or Clear() by name, and Star() toggles the star; all three call lookUp() first, so the step goes
 * to the course in the current slot.
 */
#include "game/online/CourseDownloadPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/online/CourseCounters.h"
#include "game/online/OnlineSchema.h"

using namespace zop;

void CourseDownloadPlay::activated() {
  if (死んだとき) {
    schedule("Miss", 0.5f);
    return;
  }
  label();
  schedule("Clear", 1.0f);
}

void CourseDownloadPlay::lookUp() {
  const PreferenceStore& store = world().prefs();
  DataNumber = savekeys::makeData(store);
  // Slot 10003 gives entry 3, whose stored course ID names the record to count on.
  CourseID = savekeys::onlineCourseId(store, DataNumber - savekeys::kPastedCourseSlot);
}

void CourseDownloadPlay::label() {
  if (Text* t = starbutton.get()) t->text = Starsend ? "☆を取り消す" : "☆をつける";
}

void CourseDownloadPlay::Miss() {
  lookUp();
  if (world().services().store) online::stepCourseCounters(world(), CourseID, {{std::string(online::kPlays), 1}});
}

// Play and clear travel in one step under one request id, so a retry repeats both together.
void CourseDownloadPlay::Clear() {
  lookUp();
  if (world().services().store)
    online::stepCourseCounters(world(), CourseID, {{std::string(online::kPlays), 1}, {std::string(online::kClears), 1}});
}

void CourseDownloadPlay::Star() {
  if (starring_ || !world().services().store) return;
  starring_ = true;
  const int step = Starsend ? -1 : 1;
  lookUp();
  const int entry = DataNumber - savekeys::kPastedCourseSlot;
  // The callback uses this component, so guard_ drops the answer once the component is gone.
  online::stepCourseCounters(world(), CourseID, {{std::string(online::kStars), step}}, [this, step, entry](const online::CounterOutcome& o) {
    using online::CounterAnswer;
    // The server keeps each installation's star: its answer is what the button shows.
    switch (o.answer) {
      // A counted +1 sets Starsend to true, a counted -1 to false.
      case CounterAnswer::Counted: Starsend = step > 0; break;
      case CounterAnswer::Starred: Starsend = true; break;
      case CounterAnswer::NotStarred: Starsend = false; break;
      case CounterAnswer::Waiting: return;  // still under way: the button waits for the answer
      case CounterAnswer::Failed: break;
    }
    // Each final answer frees the button, Failed included, which leaves Starsend as it was.
    starring_ = false;
    label();
    if (o.stars && entry >= 1 && entry <= savekeys::kSearchedOnlineEntry)
      savekeys::setOnlineStars(world().prefs(), entry, static_cast<int>(*o.stars));
  }, &guard_);
}

ZOP_COMPONENT(CourseDownloadPlay)
