#pragma once
// Makes the player ID once per installation, from the local date and time, the first time its
// screen starts after the ID was reset; this screen never replaces a stored ID (only a clash on a
// server does, PlayerClaim). Courses are uploaded and
// rankings sent under it, so it sits in the first scene, which runs before either can happen.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/platform/Clock.h"

class IDmaker final : public zop::Component {
 public:
  int A = 0, B = 0, C = 0, D = 0, E = 0;
  std::string Bst, Cst, Dst, Est;
  std::string ID;

  void start() override;

  /// The player ID made at `t`: "2648-4437-4405" for 2024-08-15 09:07:05.
  static std::string idFor(const zop::LocalTime& t);
  /// The course ID of a slot: the player ID, "-", the slot with at least four digits.
  static std::string courseId(const std::string& playerId, int slot);

  static void reflect(zop::Reflector<IDmaker>& r) {
    r.field("A", &IDmaker::A).field("B", &IDmaker::B).field("C", &IDmaker::C).field("D", &IDmaker::D)
        .field("E", &IDmaker::E).field("ID", &IDmaker::ID);
  }

 private:
  void make(const zop::LocalTime& t);
};
