/*
 * One flag chooses between two continue scenes when the reflected handler is called; start()
 * overwrites any value the flag was given earlier.
 */
#pragma once
// The title's button to the continue screen.
#include "engine/core/Reflect.h"

class タイトルからコンテニューがめん final : public zop::Component {
 public:
  bool ads = false;
  void start() override;
  void StringArgFunction();
  static void reflect(zop::Reflector<タイトルからコンテニューがめん>& r) {
    r.field("ads", &タイトルからコンテニューがめん::ads)
        .call("StringArgFunction", &タイトルからコンテニューがめん::StringArgFunction);
  }
};
