#pragma once
// Keeps its body still until the stage camera first draws it, then drives it at a steady
// velocity: enemies and rocks that start moving only once the player can see them.
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
}

class movebycamera final : public zop::Component {
 public:
  zop::Rigidbody* rb = nullptr;  ///< found at start
  float xspeed = -2;
  float yspeed = 0;
  bool _isRendered = false;  ///< seen by the stage camera (stays true)

  void start() override;
  void update() override;
  void beforeDraw(zop::Entity& camera) override;

  static void reflect(zop::Reflector<movebycamera>& r) {
    r.field("xspeed", &movebycamera::xspeed)
        .field("yspeed", &movebycamera::yspeed)
        .field("_isRendered", &movebycamera::_isRendered);
  }
};
