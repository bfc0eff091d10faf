#pragma once
// The name of the slot being edited: shown as "コース名:" and the name, changed from an input
// field and stored at once. The current name is also its entity's name.
#include "engine/core/Reflect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class CourseNameSave final : public zop::Component {
 public:
  int DataNumber = 0;
  zop::CompRef<zop::InputField> inputField;
  zop::CompRef<zop::Text> CourseName;
  zop::CompRef<zop::Text> message;  ///< says when a name could not be stored

  void start() override;
  void CourseNamechange();

  static void reflect(zop::Reflector<CourseNameSave>& r) {
    r.field("DataNumber", &CourseNameSave::DataNumber)
        .field("inputField", &CourseNameSave::inputField)
        .field("CourseName", &CourseNameSave::CourseName)
        .field("message", &CourseNameSave::message)
        .call("CourseNamechange", &CourseNameSave::CourseNamechange);
  }

 private:
  void show();
};
