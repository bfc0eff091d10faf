#pragma once
// Leads on to "L12" after 2 s.
#include "engine/core/Reflect.h"

class Call12Script final : public zop::Component {
 public:
  void start() override;
  static void reflect(zop::Reflector<Call12Script>&) {}

 private:
  zop::Routine waitThenGo();
};
