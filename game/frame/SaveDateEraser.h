/*
 * Holds no state; its one action takes no argument and is registered with the reflector by name.
 */
#pragma once
// The save-deletion button.
#include "engine/core/Reflect.h"

class SaveDateEraser final : public zop::Component {
 public:
  void StringArgFunction();
  static void reflect(zop::Reflector<SaveDateEraser>& r) {
    r.call("StringArgFunction", &SaveDateEraser::StringArgFunction);
  }
};
