#pragma once
// The words of a hint sign: they fade in while the sign's animator shows "enable" and fade out
// when it stops, so a sign reads as a speech bubble that opens near the hero.
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
class Text;
}  // namespace zop

class HintText final : public zop::Component {
 public:
  zop::CompRef<zop::Animator> anim;  ///< the sign's animator (bool "enable")
  float fadeSpeed = 6;               ///< alpha per second

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<HintText>& r) {
    r.field("anim", &HintText::anim).field("fadeSpeed", &HintText::fadeSpeed);
  }

 private:
  zop::Text* text_ = nullptr;
  float alpha_ = 0;
  void apply();
};
