#pragma once
// A level intro: after 2 s it may stay across the next load to finish its jingle, then leads on
// to "L" followed by `Next`.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

class Call11Script final : public zop::Component {
 public:
  bool DontDestroyEnabled = false;
  zop::AudioClipRef BGM;
  int Next = 11;

  void start() override;

  static void reflect(zop::Reflector<Call11Script>& r) {
    r.field("DontDestroyEnabled", &Call11Script::DontDestroyEnabled)
        .field("BGM", &Call11Script::BGM)
        .field("Next", &Call11Script::Next);
  }

 private:
  zop::Routine intro();
  zop::Routine leaveWhenPlayed();
};
