#pragma once
// A red or blue block that takes turns being solid: red starts passable, blue solid, and each
// phase lasts `changetime`, so the red and blue blocks of a stage are always opposite.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace zop {
class Sprite;
}

class ColorblockScript final : public zop::Component {
 public:
  float changetime = 10;           ///< seconds of each phase
  bool Red = true;                 ///< red (starts passable) or blue (starts solid)
  bool sound = false;              ///< play `sign` on turning passable
  zop::AudioClipRef sign;          ///< the warning sound
  zop::Sprite* renderer = nullptr;  ///< found at start; its colour shows the phase

  void start() override;
  void activated() override;

  static void reflect(zop::Reflector<ColorblockScript>& r) {
    r.field("changetime", &ColorblockScript::changetime)
        .field("Red", &ColorblockScript::Red)
        .field("sound", &ColorblockScript::sound)
        .field("sign", &ColorblockScript::sign);
  }

 private:
  void run();
  zop::Routine ChangeR();
  zop::Routine ChangeB();
  void setLayer(const char* name);
  void passable();
  void solid(zop::Color c);
  bool started_ = false;
};
