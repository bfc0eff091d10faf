/*
 * Two components without state whose handlers share one name; reflect exposes it as a string for
 * binding, and the component's class decides which screen opens.
 */
#pragma once
// Buttons that open one screen each.
#include "engine/core/Reflect.h"

class CallManualScript final : public zop::Component {
 public:
  void StringArgFunction();
  static void reflect(zop::Reflector<CallManualScript>& r) {
    r.call("StringArgFunction", &CallManualScript::StringArgFunction);
  }
};

class CallSettingsScript final : public zop::Component {
 public:
  void StringArgFunction();
  static void reflect(zop::Reflector<CallSettingsScript>& r) {
    r.call("StringArgFunction", &CallSettingsScript::StringArgFunction);
  }
};
