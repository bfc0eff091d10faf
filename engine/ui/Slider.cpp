/*
 * Turns pointer positions and arrow steps into a value. Both go through SetValue(), which makes
 * the call only when the stored value really changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

ZOP_COMPONENT_NAMED(zop::Slider, "Slider")

namespace zop {

float Slider::clamp(float v) const {
  if (!std::isfinite(v)) return value;
  // The limits may be given in reverse, an order std::clamp does not allow.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value = clamp(v); }

void Slider::SetValue(float v) {
  float before = value;
  value = clamp(v);
  if (value != before) {
    Arg a = value;
    fire(&a);
  }
}

float Slider::normalized() const {
  return maxValue == minValue ? 0 : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::pointerMove(Vec2 p) {
  if (!interactable || rect().w <= 0) return;
  // A pointer a quarter along a track from 0 to 10 gives 2.5; beyond the ends it sticks to them.
  float t = std::clamp((p.x - rect().x) / rect().w, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::navigate(int dx, int) {
  if (!interactable || dx == 0) return false;
  float step = wholeNumbers ? 1 : (maxValue - minValue) / 10;
  SetValue(value + static_cast<float>(dx) * step);
  return true;
}

}  // namespace zop
