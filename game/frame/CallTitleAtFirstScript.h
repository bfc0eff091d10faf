#pragma once
// The start-up router: after a short wait, to the continue screen when a continue point is
// stored, else to the title.
#include "engine/core/Reflect.h"

class CallTitleAtFirstScript final : public zop::Component {
 public:
  void start() override;
  void Callcontinue();
  void CallClearedtitle();
  void Calltitle();

  static void reflect(zop::Reflector<CallTitleAtFirstScript>& r) {
    r.call("Callcontinue", &CallTitleAtFirstScript::Callcontinue)
        .call("CallClearedtitle", &CallTitleAtFirstScript::CallClearedtitle)
        .call("Calltitle", &CallTitleAtFirstScript::Calltitle);
  }
};
