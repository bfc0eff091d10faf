#include "game/online/CourseUpFinishUICID.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/frame/BuildSettings.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

void CourseUpFinishUICID::start() {
  const PreferenceStore& store = world().prefs();
  User = savekeys::playerName(store);
  CID = savekeys::lastUploadCourseId(store);
  Slotnumber = savekeys::makeData(store);
  Cname = savekeys::courseName(store, Slotnumber);
  if (Text* t = UI.get()) t->text = CID;
}

std::string CourseUpFinishUICID::message() const {
  return "【ゾップの冒険 v." + OS::Ver + " コースエディットモード】" + User + "さんがコースを投稿しました！\nコース名:" + Cname +
         "\nコースID:" + CID + "\n#ゾップの冒険 #ZopsAdventure ";
}

Routine CourseUpFinishUICID::ShareStage() {
  co_await endOfFrame();
  const std::string text = message();
  co_await seconds(1);
  if (Device* d = world().services().device) d->share({text, BuildSettings::get(world().assets()).storePageUrl, ""});
}

ZOP_COMPONENT(CourseUpFinishUICID)
