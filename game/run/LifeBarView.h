#pragma once
// Draws the health bar: the fill shows the bar's width out of 500, and a pale trail behind it
// drains slowly so a hit reads at a glance. LifeScript's own Rect stays invisible.
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "game/run/LifeScript.h"

class LifeBarView final : public zop::Component {
 public:
  zop::CompRef<LifeScript> life;
  zop::CompRef<zop::Image> fill;
  zop::CompRef<zop::Image> trail;
  float trailSpeed = 0.5f;  ///< bar fractions per second the trail drains
  float lowHealth = 0.3f;   ///< below this fraction the fill turns to `lowColor`
  zop::Color fullColor{0.45f, 0.84f, 0.35f, 1};
  zop::Color lowColor{0.91f, 0.26f, 0.23f, 1};

  void update() override;

  static void reflect(zop::Reflector<LifeBarView>& r) {
    r.field("life", &LifeBarView::life)
        .field("fill", &LifeBarView::fill)
        .field("trail", &LifeBarView::trail)
        .field("trailSpeed", &LifeBarView::trailSpeed)
        .field("lowHealth", &LifeBarView::lowHealth)
        .field("fullColor", &LifeBarView::fullColor)
        .field("lowColor", &LifeBarView::lowColor);
  }
};
