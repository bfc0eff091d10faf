#pragma once
// The upload-finished screen: the course ID to tell friends, and a share of it.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class CourseUpFinishUICID final : public zop::Component {
 public:
  zop::CompRef<zop::Text> UI;
  std::string CID;
  std::string Cname;
  std::string User;
  int Slotnumber = 0;

  void start() override;
  void ShareC();
  /// The share text of the uploaded course.
  std::string message() const;

  static void reflect(zop::Reflector<CourseUpFinishUICID>& r) {
    r.field("UI", &CourseUpFinishUICID::UI)
        .field("CID", &CourseUpFinishUICID::CID)
        .field("Cname", &CourseUpFinishUICID::Cname)
        .field("User", &CourseUpFinishUICID::User)
        .field("Slotnumber", &CourseUpFinishUICID::Slotnumber)
        .call("ShareC", &CourseUpFinishUICID::ShareC);
  }
};
