#pragma once
// The sky of a course background: colours the main camera's clear colour when spawned.
#include "engine/core/Reflect.h"

class CourseSky final : public zop::Component {
 public:
  zop::Color color{0.42f, 0.71f, 0.98f, 1};

  void start() override;

  static void reflect(zop::Reflector<CourseSky>& r) { r.field("color", &CourseSky::color); }
};
