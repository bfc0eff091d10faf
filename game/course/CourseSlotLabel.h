#pragma once
// The label of one course slot on the slot-choice screen: the slot's stored course name.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class CourseSlotLabel final : public zop::Component {
 public:
  int slot = 0;
  std::string prefix;  ///< written before the name ("1: ")
  zop::CompRef<zop::Text> text;  ///< unset: the own text, or the child "Label"'s

  void start() override;
  void activated() override { start(); }

  static void reflect(zop::Reflector<CourseSlotLabel>& r) {
    r.field("slot", &CourseSlotLabel::slot).field("prefix", &CourseSlotLabel::prefix).field("text", &CourseSlotLabel::text);
  }
};
