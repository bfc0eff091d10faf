#pragma once
// The vertical-sync button of the settings screen, and the start-up component that applies the
// stored choice.
#include "engine/core/Reflect.h"

class VsyncButton final : public zop::Component {
 public:
  bool V = false;  ///< vertical sync is off
  void start() override;
  void StringArgFunction();
  static void reflect(zop::Reflector<VsyncButton>& r) {
    r.field("V", &VsyncButton::V).call("StringArgFunction", &VsyncButton::StringArgFunction);
  }
};

class フレームレートScript final : public zop::Component {
 public:
  int フレームレート = 60;
  void start() override;
  void フレームレート変更(int fl);
  static void reflect(zop::Reflector<フレームレートScript>& r) {
    r.field("フレームレート", &フレームレートScript::フレームレート)
        .call("フレームレート変更", &フレームレートScript::フレームレート変更);
  }
};
