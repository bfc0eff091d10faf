#pragma once
// An object that anti-gravity zones turn upside down: its body falls up and it is drawn
// mirrored while it overlaps one or more zones tagged "antiGravity".
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
}

class 反重力対応 final : public zop::Component {
 public:
  zop::Rigidbody* rigidbody = nullptr;  ///< found at start
  bool 反重力 = false;                   ///< anti-gravity on
  int 触れている反重力の数 = 0;          ///< zones overlapped
  float gravity = 1;                    ///< the normal gravity scale

  void start() override;
  void triggerBegin(const zop::Contact& c) override;
  void triggerEnd(const zop::Contact& c) override;

  static void reflect(zop::Reflector<反重力対応>& r) {
    r.field("反重力", &反重力対応::反重力)
        .field("触れている反重力の数", &反重力対応::触れている反重力の数)
        .field("gravity", &反重力対応::gravity);
  }

 private:
  void turn(bool upsideDown);
};
