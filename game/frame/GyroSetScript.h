#pragma once
// The tilt-sensitivity slider of the settings screen.
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"

class GyroSetScript final : public zop::Component {
 public:
  zop::CompRef<zop::Slider> slider;
  void start() override;
  void update() override;
  static void reflect(zop::Reflector<GyroSetScript>& r) { r.field("slider", &GyroSetScript::slider); }
};
