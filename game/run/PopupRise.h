#pragma once
// Floats a pop-up upwards, fades it out and removes it.
#include "engine/core/Reflect.h"

class PopupRise final : public zop::Component {
 public:
  float speed = 1.5f;  ///< world units per second
  float life = 0.9f;   ///< seconds until it is gone
  float fadeAfter = 0.5f;

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<PopupRise>& r) {
    r.field("speed", &PopupRise::speed).field("life", &PopupRise::life).field("fadeAfter", &PopupRise::fadeAfter);
  }

 private:
  float age_ = 0;
};
