#pragma once
// The on-screen keys: a jump key, an attack key and a horizontal slider, on a panel that lives
// for the whole run (made in the first scene). The hero reads the class-wide state while the
// on-screen scheme is chosen; menus and other schemes hide the panel.
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

class ソフトウェアキーボードScript final : public zop::Component {
 public:
  zop::CompRef<zop::Selectable> jump;
  zop::CompRef<zop::Selectable> attack;
  zop::CompRef<zop::Slider> move;  ///< -1 left .. 1 right, 0 at rest
  zop::EntityRef UI;               ///< the panel holding the three controls
  std::string nowScene;
  bool SoftKey = true;  ///< the on-screen scheme is chosen

  static inline bool Jump = false;   ///< jump key pulse
  static inline bool Attack = false;  ///< attack key pulse
  static inline float Move = 0;       ///< slider value within -1..1

  /// Shorter than the hero's 0.1 s cooldowns, so one press is at most one jump or shot.
  static constexpr float kPulse = 0.09f;

  void start() override;
  void update() override;

  void JuOn();
  void JuOff() { Jump = false; }
  void AtOn();
  void AtOff() { Attack = false; }
  /// The slider was let go: stop steering.
  void Sliderexit();

  /// Screens that never show the keys, whatever the scheme.
  static bool hidesKeys(std::string_view scene);

  static void reflect(zop::Reflector<ソフトウェアキーボードScript>& r) {
    using S = ソフトウェアキーボードScript;
    r.field("jump", &S::jump)
        .field("attack", &S::attack)
        .field("move", &S::move)
        .field("UI", &S::UI)
        .field("nowScene", &S::nowScene)
        .field("SoftKey", &S::SoftKey)
        .call("JuOn", &S::JuOn)
        .call("JuOff", &S::JuOff)
        .call("AtOn", &S::AtOn)
        .call("AtOff", &S::AtOff)
        .call("Sliderexit", &S::Sliderexit);
  }

 private:
  bool sliderHeld_ = false;  // the engine's slider has no release call, so it is watched
};
