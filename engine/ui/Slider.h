#pragma once
// A slider from minValue to maxValue. Dragging or arrows change it; each change makes its call
// with the new value (unless `arg` is set).
#include "engine/ui/Selectable.h"

namespace zop {

class Slider : public Selectable {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Color trackColor{0.12f, 0.14f, 0.24f, 1};
  Color fillColor{0.35f, 0.8f, 0.45f, 1};
  Color handleColor{1, 1, 1, 1};

  /// Sets the value (clamped, rounded for whole numbers) and makes the call if it changed.
  void SetValue(float v);
  /// As SetValue, without the call.
  void setValueWithoutNotify(float v);
  /// 0..1 along the track.
  float normalized() const;

  void pointerPress(Vec2 p) override { pointerMove(p); }
  void pointerMove(Vec2 p) override;
  bool navigate(int dx, int dy) override;

  static void reflect(Reflector<Slider>& r) {
    reflectCommon(r);
    r.field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("trackColor", &Slider::trackColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .call("SetValue", &Slider::SetValue);
  }

 private:
  float clamp(float v) const;
};

}  // namespace zop
