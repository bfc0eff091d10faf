/*
 * Activation schedules one of two delayed counts: a play after 0.5 s, or a play plus a clear after
 * 1 s. Those two and the star button each call lookUp() first and then send their steps for the
 * course ID it read, so the ID need not be set beforehand.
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
  CourseID = savekeys::onlineCourseId(store, DataNumber - savekeys::kPastedCourseSlot);
}

void CourseDownloadPlay::label() {
  if (Text* t = starbutton.get()) t->text = Starsend ? "☆を取り消す" : "☆をつける";
}

void CourseDownloadPlay::Miss() {
  lookUp();
  if (ObjectStore* s = world().services().store) online::stepCourseCounters(*s, CourseID, {{std::string(online::kPlays), 1}});
}

void CourseDownloadPlay::Clear() {
  lookUp();
  if (ObjectStore* s = world().services().store)
    online::stepCourseCounters(*s, CourseID, {{std::string(online::kPlays), 1}, {std::string(online::kClears), 1}});
}

void CourseDownloadPlay::Star() {
  ObjectStore* s = world().services().store;
  if (starring_ || !s) return;
  starring_ = true;
  // With Starsend false the step is +1, with true -1. The flag flips only once the store confirms,
  // so a failed change leaves the label and the next step as they were.
  const int step = Starsend ? -1 : 1;
  lookUp();
  online::stepCourseCounters(*s, CourseID, {{std::string(online::kStars), step}}, [this](bool ok) {
    starring_ = false;
    if (!ok) return;
    Starsend = !Starsend;
    label();
  }, &guard_);
}

ZOP_COMPONENT(CourseDownloadPlay)
