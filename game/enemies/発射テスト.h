#pragma once
// The level-5 boss's launcher: a shot every `wait` seconds from the scene's start, turned by the
// launcher's rotation and then by (a, b, c, d), read as a rotation (x, y, z, w). It stops for
// good the first time it finds the boss breaking.
#include "engine/core/Reflect.h"

class 発射テスト final : public zop::Component {
 public:
  float wait = 0.75f;
  float a = 0, b = 0, c = 0, d = 1;  ///< x, y, z, w of the turn given to each shot
  zop::TemplateRef bullet;

  void start() override;

  static void reflect(zop::Reflector<発射テスト>& r) {
    r.field("wait", &発射テスト::wait)
        .field("a", &発射テスト::a)
        .field("b", &発射テスト::b)
        .field("c", &発射テスト::c)
        .field("d", &発射テスト::d)
        .field("bullet", &発射テスト::bullet);
  }

  /// The turn about the screen's axis, in degrees, that the rotation (x, y, z, w) makes; an
  /// all-zero rotation turns nothing.
  static float turnOf(float x, float y, float z, float w);

 private:
  zop::Routine fire();
};
