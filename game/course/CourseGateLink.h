#pragma once
// Wires a switch gate of a course to the nearest switch: a course has no wiring of its own, so
// a gate opens with the switch the player placed closest to it.
#include "engine/core/Reflect.h"

class CourseGateLink final : public zop::Component {
 public:
  void start() override;
  static void reflect(zop::Reflector<CourseGateLink>&) {}
};
