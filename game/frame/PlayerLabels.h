#pragma once
// The player's name and ID as the menus show them.
#include <string>

#include "engine/core/Reflect.h"

class Namewhite final : public zop::Component {
 public:
  std::string NAME;
  void start() override;
  void physicsStep() override;
  static void reflect(zop::Reflector<Namewhite>& r) { r.field("NAME", &Namewhite::NAME); }
};

class IDwhite final : public zop::Component {
 public:
  std::string ID;
  void start() override;
  void update() override;
  static void reflect(zop::Reflector<IDwhite>& r) { r.field("ID", &IDwhite::ID); }
};
