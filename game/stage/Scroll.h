#pragma once
// A background layer: moves with the camera's step (Player::YOKOCHECK / TATECHECK) times
// `scrollspeed`, plus its own drift with AUTO. It stops during a miss and for good on game over.
// On meeting a loop marker (tag "loopobject") it jumps by (yokohaba, tatehaba), so a few tiles
// of art repeat without end.
#include "engine/core/Reflect.h"

class Scroll final : public zop::Component {
 public:
  bool _fixed = false;     ///< move on physics steps instead of frames
  float scrollspeed = 1;
  float yokohaba = 0;
  float tatehaba = 0;
  bool TATE = false;
  bool YOKO = true;
  bool AUTO = false;

  void update() override;
  void physicsStep() override;
  void triggerBegin(const zop::Contact& c) override;

  static void reflect(zop::Reflector<Scroll>& r) {
    r.field("_fixed", &Scroll::_fixed)
        .field("scrollspeed", &Scroll::scrollspeed)
        .field("yokohaba", &Scroll::yokohaba)
        .field("tatehaba", &Scroll::tatehaba)
        .field("TATE", &Scroll::TATE)
        .field("YOKO", &Scroll::YOKO)
        .field("AUTO", &Scroll::AUTO);
  }

 private:
  void move();
};
