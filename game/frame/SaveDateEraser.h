#pragma once
// The save-deletion button. A deletion that could not be written changes nothing, and says so
// in `message` instead of going on to the deleted screen.
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class SaveDateEraser final : public zop::Component {
 public:
  zop::CompRef<zop::Text> message;

  void StringArgFunction();
  static void reflect(zop::Reflector<SaveDateEraser>& r) {
    r.field("message", &SaveDateEraser::message).call("StringArgFunction", &SaveDateEraser::StringArgFunction);
  }
};
