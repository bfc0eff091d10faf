#pragma once
// A pressure switch: the hero or a crate ("Player" or "Wall") standing on it presses it; it pops
// back `time` seconds after the last press ends, unless it is one-time-only. Gates and breakable
// blocks wired to it read `pushed`.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
}

class SwitchScript final : public zop::Component {
 public:
  bool 一度きり = false;  ///< once pressed, it never pops back
  bool pushed = false;    ///< the output the wired blocks read
  zop::Animator* anim = nullptr;  ///< found at start; bool "plessed" shows the pressed state
  zop::AudioClipRef push;         ///< played when pressed
  float time = 0;                 ///< seconds from release to popping back
  bool wait = false;              ///< a pop-back is pending; presses are ignored meanwhile
  bool antiswitch = false;        ///< inverted: pressed gives false, released true

  void start() override;
  void contactBegin(const zop::Contact& c) override;
  void contactStay(const zop::Contact& c) override;
  void contactEnd(const zop::Contact& c) override;

  /// Pops the switch back up.
  void SwitchOff();

  static void reflect(zop::Reflector<SwitchScript>& r) {
    r.field("一度きり", &SwitchScript::一度きり)
        .field("pushed", &SwitchScript::pushed)
        .field("push", &SwitchScript::push)
        .field("time", &SwitchScript::time)
        .field("wait", &SwitchScript::wait)
        .field("antiswitch", &SwitchScript::antiswitch)
        .call("SwitchOff", &SwitchScript::SwitchOff);
  }

 private:
  void press();
};
