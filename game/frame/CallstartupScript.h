#pragma once
// The boot sequence of the first scene: wake the Joy-Con search, ask about a right Joy-Con if
// one is there, then read "startup" in the background behind a progress bar.
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/input/JoyConManager.h"
#include "engine/ui/Slider.h"

class CallstartupScript final : public zop::Component {
 public:
  std::shared_ptr<zop::LoadOperation> async;
  zop::CompRef<zop::Slider> Slider;
  zop::CompRef<zop::JoyConManager> joyconManager;
  zop::EntityRef JoyConM;
  zop::EntityRef joyconPanel;

  void start() override;
  void JoyconLoad();
  void StartUpWait();
  /// The panel's "use the Joy-Con" button: right Joy-Con scheme, then load.
  void CallandJoyconON();
  /// Loads without changing the scheme.
  void Call();

  static void reflect(zop::Reflector<CallstartupScript>& r) {
    r.field("Slider", &CallstartupScript::Slider)
        .field("joyconManager", &CallstartupScript::joyconManager)
        .field("JoyConM", &CallstartupScript::JoyConM)
        .field("joyconPanel", &CallstartupScript::joyconPanel)
        .call("JoyconLoad", &CallstartupScript::JoyconLoad)
        .call("StartUpWait", &CallstartupScript::StartUpWait)
        .call("CallandJoyconON", &CallstartupScript::CallandJoyconON)
        .call("Call", &CallstartupScript::Call);
  }

 private:
  zop::Routine load();
  bool loading_ = false;
};
