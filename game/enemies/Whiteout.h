#pragma once
// A white flash over the whole view: it flares up, holds, fades out and goes. It keeps to the
// main camera so it covers the screen wherever it was spawned.
#include "engine/core/Reflect.h"

namespace zop {
class Sprite;
}

class Whiteout final : public zop::Component {
 public:
  float rise = 0.12f;  ///< seconds to full white
  float hold = 0.35f;
  float fade = 1.2f;   ///< seconds back to clear, after which it is gone

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<Whiteout>& r) {
    r.field("rise", &Whiteout::rise).field("hold", &Whiteout::hold).field("fade", &Whiteout::fade);
  }

  /// Its opacity `age` seconds in.
  float alphaAt(float age) const;

 private:
  void show();
  zop::Sprite* sprite_ = nullptr;
  float age_ = 0;
};
