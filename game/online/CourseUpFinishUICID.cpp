/*
 * Copies the player name, the last upload's course ID and the current slot's course name from the
 * preferences at start, shows the ID, and builds the share text from those copies.
 */
#include "game/online/CourseUpFinishUICID.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/share/ShareSheet.h"

using namespace zop;

void CourseUpFinishUICID::start() {
  const PreferenceStore& store = world().prefs();
  User = savekeys::playerName(store);
  // CourseUpload::start() stores this ID when the upload screen opens, before the upload itself
  // has run.
  CID = savekeys::lastUploadCourseId(store);
  Slotnumber = savekeys::makeData(store);
  Cname = savekeys::courseName(store, Slotnumber);
  if (Text* t = UI.get()) t->text = CID;
}

std::string CourseUpFinishUICID::message() const {
  return "【ゾップの冒険 v." + OS::Ver + " コースエディットモード】" + User + "さんがコースを投稿しました！\nコース名:" + Cname +
         "\nコースID:" + CID + "\n#ゾップの冒険 #ZopsAdventure ";
}

// The share routine ("ShareStage"): composed at the end of the frame, sent a second later.
void CourseUpFinishUICID::ShareC() { startRoutine(share::shareSoon(world(), [this] { return message(); })); }

ZOP_COMPONENT(CourseUpFinishUICID)
