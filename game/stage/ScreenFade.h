#pragma once
// An overlay over the stage camera's view that fades from clear to `color` over `duration`:
// what a door shows while its scene loads. It goes with the scene.
#include "engine/core/Reflect.h"

namespace zop {
class Sprite;
}

class ScreenFade final : public zop::Component {
 public:
  zop::Color color{0, 0, 0, 1};
  float duration = 0.3f;

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<ScreenFade>& r) {
    r.field("color", &ScreenFade::color).field("duration", &ScreenFade::duration);
  }

 private:
  void show();
  zop::Sprite* sprite_ = nullptr;
  float age_ = 0;
};
