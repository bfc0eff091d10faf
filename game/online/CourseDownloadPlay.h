#pragma once
// On the miss and clear screens of a downloaded course: a miss counts a play, a clear a play
// and a clear, and the clear screen's button gives the course a star or takes it back. The
// counters change by atomic steps on the store. The server keeps one star per installation, so
// the button shows what its answer says (also when it says the star was already given or
// already gone), never a change that did not get through.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"
#include "engine/ui/Text.h"

class CourseDownloadPlay final : public zop::Component {
 public:
  bool 死んだとき = false;
  int DataNumber = 0;
  std::string CourseID;
  bool Starsend = false;
  zop::CompRef<zop::Text> starbutton;

  /// Also when the screen is made already active: the engine activates every new entity.
  void activated() override;
  void Miss();
  void Clear();
  void Star();

  static void reflect(zop::Reflector<CourseDownloadPlay>& r) {
    r.field("死んだとき", &CourseDownloadPlay::死んだとき)
        .field("DataNumber", &CourseDownloadPlay::DataNumber)
        .field("CourseID", &CourseDownloadPlay::CourseID)
        .field("Starsend", &CourseDownloadPlay::Starsend)
        .field("starbutton", &CourseDownloadPlay::starbutton)
        .call("Miss", &CourseDownloadPlay::Miss)
        .call("Clear", &CourseDownloadPlay::Clear)
        .call("Star", &CourseDownloadPlay::Star);
  }

 private:
  /// Reads the current online slot's course ID.
  void lookUp();
  void label();
  bool starring_ = false;  ///< a star change is under way: further presses wait for it
  zop::CallbackGuard guard_{[this] { return alive(); }};
};
