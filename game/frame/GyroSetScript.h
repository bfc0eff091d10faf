#pragma once
// The tilt-sensitivity slider of the settings screen. A value stored by something else (save
// deletion) moves the slider; the slider's old value never goes back over it.
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"

class GyroSetScript final : public zop::Component {
 public:
  zop::CompRef<zop::Slider> slider;
  void start() override;
  void update() override;
  static void reflect(zop::Reflector<GyroSetScript>& r) { r.field("slider", &GyroSetScript::slider); }

 private:
  float synced_ = 0;  ///< the stored value the slider was last matched with
};
