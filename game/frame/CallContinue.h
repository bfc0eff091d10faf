#pragma once
// Leads on to the continue screen after a game over: after 19 s or a tap when `old` is set,
// or when Callcontinuescreen is called.
#include "engine/core/Reflect.h"

class CallContinue final : public zop::Component {
 public:
  bool old = false;

  void start() override;
  void update() override;
  void Callcontinuescreen();

  static void reflect(zop::Reflector<CallContinue>& r) {
    r.field("old", &CallContinue::old).call("Callcontinuescreen", &CallContinue::Callcontinuescreen);
  }

 private:
  zop::Routine waitThenGo();
  void go();
  bool gone_ = false;
};
