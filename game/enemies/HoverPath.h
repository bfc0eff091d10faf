#pragma once
// Carries a boss along a slow figure of eight around where it starts. It runs on its animator's
// clock, so freezing the animator (as a breaking boss does) stops it where it is.
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
}

class HoverPath final : public zop::Component {
 public:
  zop::Vec2 amplitude{3, 0.8f};  ///< how far it swings each way, across and up
  float period = 6;              ///< seconds for one swing across

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<HoverPath>& r) {
    r.field("amplitude", &HoverPath::amplitude).field("period", &HoverPath::period);
  }

 private:
  zop::Animator* anim_ = nullptr;
  zop::Vec3 origin_;
  float clock_ = 0;
};
