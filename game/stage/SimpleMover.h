#pragma once
// Carries a kinematic body back and forth between where it starts and `offset` from there, at
// `speed`. It sets the body's velocity rather than its position so riders are carried along.
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
}

class SimpleMover final : public zop::Component {
 public:
  zop::Vec2 offset{4, 0};  ///< the far end, from the start
  float speed = 2;         ///< world units per second

  void start() override;
  void physicsStep() override;

  static void reflect(zop::Reflector<SimpleMover>& r) {
    r.field("offset", &SimpleMover::offset).field("speed", &SimpleMover::speed);
  }

 private:
  zop::Rigidbody* body_ = nullptr;
  zop::Vec2 from_, to_;
};
