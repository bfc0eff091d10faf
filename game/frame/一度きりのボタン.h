#pragma once
// A button that can be pressed once per scene.
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class 一度きりのボタン final : public zop::Component {
 public:
  zop::CompRef<zop::Button> btn;
  void start() override;
  void OneClick();
  static void reflect(zop::Reflector<一度きりのボタン>& r) {
    r.field("btn", &一度きりのボタン::btn).call("OneClick", &一度きりのボタン::OneClick);
  }
};
