#pragma once
// The route recorder: records which branch of a level was taken, or shows it again.
#include <vector>

#include "engine/core/Reflect.h"

class whichrootSave final : public zop::Component {
 public:
  int number = 0;
  int level = 2;
  bool MODE = false;
  std::vector<zop::TemplateRef> map;
  zop::Vec3 mapxyz;

  void start() override;

  static void reflect(zop::Reflector<whichrootSave>& r) {
    r.field("number", &whichrootSave::number)
        .field("level", &whichrootSave::level)
        .field("MODE", &whichrootSave::MODE)
        .field("map", &whichrootSave::map)
        .field("mapxyz", &whichrootSave::mapxyz);
  }
};
