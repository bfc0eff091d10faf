#pragma once
// The hero's start cell of a course. On a play screen it moves the hero (tag "Player") onto its
// cell and brings the hero's camera along, so play begins there rather than at the screen's
// default start; the cell itself is only a marker.
#include "engine/core/Reflect.h"

class CourseHeroStart final : public zop::Component {
 public:
  bool moveHero = true;  ///< false on the editing screen, where the cell only marks the start

  void start() override;
  /// Puts the hero (tag "Player") on the floor of a cell, its camera where following would bring it.
  static void moveHeroTo(zop::World& world, zop::Vec3 cell);

  static void reflect(zop::Reflector<CourseHeroStart>& r) { r.field("moveHero", &CourseHeroStart::moveHero); }
};
