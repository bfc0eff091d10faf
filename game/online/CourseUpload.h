#pragma once
// The upload screen: publishes the current slot's course under its course ID (a new record, or
// the one already under that ID overwritten in full), and opens the finished screen once the
// store has it. The player ID is claimed first; when it turns out to be another installation's,
// the course goes up under the new ID the claim made. While an upload is under way the button
// does nothing, so one press makes one record; a failed lookup or save leaves the player here
// with a line saying why: refused (and what to change, when the player can), busy, or offline.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"
#include "engine/platform/Clock.h"
#include "engine/platform/StoreResult.h"
#include "engine/ui/Text.h"

class CourseUpload final : public zop::Component {
 public:
  zop::CompRef<zop::Text> Coursename;
  std::string ID;
  int Slotnumber = 0;
  std::string username;
  std::string CourseID;
  zop::LocalTime uploadtime;
  zop::CompRef<zop::Text> status;   ///< says that the upload runs or why it failed
  zop::EntityRef uploadButton;      ///< not usable while an upload runs

  void start() override;
  void CourseUp();
  bool uploading() const { return uploading_; }

  static constexpr const char* kFailed = "アップロードできませんでした…接続を確認してね";
  static constexpr const char* kFailedStart = "アップロードできませんでした…";
  static constexpr const char* kBadPlayerName = "なまえが ながすぎるか つかえない 文字が あります";
  static constexpr const char* kBadCourseName = "コース名が ながすぎるか つかえない 文字が あります";
  static constexpr const char* kBadCourse = "コースの データが こわれています";

  static void reflect(zop::Reflector<CourseUpload>& r) {
    r.field("Coursename", &CourseUpload::Coursename)
        .field("ID", &CourseUpload::ID)
        .field("Slotnumber", &CourseUpload::Slotnumber)
        .field("username", &CourseUpload::username)
        .field("CourseID", &CourseUpload::CourseID)
        .field("status", &CourseUpload::status)
        .field("uploadButton", &CourseUpload::uploadButton)
        .call("CourseUp", &CourseUpload::CourseUp);
  }

 private:
  void busy(bool on, const std::string& line);
  /// Looks the course up under the claimed `playerId` and saves it; a clash found at the save
  /// heals once and goes again.
  void send(const std::string& playerId, bool mayHeal);
  void failed(const zop::StoreError& error);
  bool uploading_ = false;
  zop::CallbackGuard guard_{[this] { return alive(); }};
};
