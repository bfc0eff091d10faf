#pragma once
// A block the hero's shots crack and break (10 points each, none in endless mode), or that a
// wired switch breaks instead, in which case shots do nothing to it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
}

class 壊れるブロックScript final : public zop::Component {
 public:
  static constexpr int kPoints = 10;

  zop::TemplateRef explosion;         ///< burst with sound, when a shot breaks it
  zop::TemplateRef noSoundExplosion;  ///< silent burst, when its switch breaks it
  zop::TemplateRef Hahen;             ///< debris, on every break
  int durability = 1;                 ///< hits left
  zop::AudioClipRef Hibiware;         ///< a hit that cracks without breaking
  zop::Animator* anim = nullptr;      ///< found at start; bool "lowdurability"
  zop::EntityRef Score;               ///< receives "ScoreUp"
  zop::EntityRef Button;              ///< the entity carrying the wired SwitchScript
  bool buttonOn = false;              ///< the wired switch's output, one frame late
  bool switchbreak = false;           ///< broken by its switch; shots do nothing
  bool endless = false;               ///< no points (endless mode)

  void start() override;
  void update() override;
  void triggerBegin(const zop::Contact& c) override;

  static void reflect(zop::Reflector<壊れるブロックScript>& r) {
    r.field("explosion", &壊れるブロックScript::explosion)
        .field("noSoundExplosion", &壊れるブロックScript::noSoundExplosion)
        .field("Hahen", &壊れるブロックScript::Hahen)
        .field("durability", &壊れるブロックScript::durability)
        .field("Hibiware", &壊れるブロックScript::Hibiware)
        .field("Score", &壊れるブロックScript::Score)
        .field("Button", &壊れるブロックScript::Button)
        .field("buttonOn", &壊れるブロックScript::buttonOn)
        .field("switchbreak", &壊れるブロックScript::switchbreak)
        .field("endless", &壊れるブロックScript::endless);
  }

 private:
  void breakWith(const zop::TemplateRef& burst);
  void showLowDurability();
};
