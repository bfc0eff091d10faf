#pragma once
// A button that stores a value under its key (slot choice, advert choice, ...).
#include <string>

#include "engine/core/Reflect.h"

class PreferenceButton final : public zop::Component {
 public:
  std::string key;

  void Intdayo(int a);
  void Stringdayo(std::string a);

  static void reflect(zop::Reflector<PreferenceButton>& r) {
    r.field("key", &PreferenceButton::key)
        .call("Intdayo", &PreferenceButton::Intdayo)
        .call("Stringdayo", &PreferenceButton::Stringdayo);
  }
};
