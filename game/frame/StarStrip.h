#pragma once
// Shows a clear-count bar as whole stars. The bar grows 50 units per clear; this entity holds a
// strip of star pictures (ten to 500 units) and shows as much of it as the bar is long.
#include "engine/core/Reflect.h"
#include "engine/ui/UiRect.h"

class StarStrip final : public zop::Component {
 public:
  zop::CompRef<zop::UiRect> bar;  ///< none: the parent's Rect

  void update() override;

  static void reflect(zop::Reflector<StarStrip>& r) { r.field("bar", &StarStrip::bar); }
};
