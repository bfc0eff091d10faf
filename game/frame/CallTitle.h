#pragma once
// Leads on to the title after 19 s, or at once on a tap.
#include "engine/core/Reflect.h"

class CallTitle final : public zop::Component {
 public:
  void start() override;
  void update() override;
  static void reflect(zop::Reflector<CallTitle>&) {}

 private:
  zop::Routine waitThenGo();
  void go();
  bool gone_ = false;
};

/// Does nothing; scenes place it where a title call is wired but not wanted.
class CallTitle2 final : public zop::Component {
 public:
  static void reflect(zop::Reflector<CallTitle2>&) {}
};
