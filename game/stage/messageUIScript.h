#pragma once
// A sign that pops its message while the hero is near: the animator's bool "enable" is on while
// the hero is closer than キョリ.
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
}

class messageUIScript final : public zop::Component {
 public:
  zop::CompRef<zop::Animator> anim;  ///< its own Animator when unset
  zop::EntityRef _target;            ///< the hero; looked up by tag "Player" while missing
  float キョリ = 5;

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<messageUIScript>& r) {
    r.field("anim", &messageUIScript::anim)
        .field("_target", &messageUIScript::_target)
        .field("キョリ", &messageUIScript::キョリ);
  }
};
