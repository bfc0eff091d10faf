#pragma once
// Shows an entity only when a stored value matches (or only when it does not).
#include <string>

#include "engine/core/Reflect.h"

class PreferenceGate final : public zop::Component {
 public:
  bool INT = true;
  std::string KEY;
  int INT比較 = 0;
  std::string STRING比較 = "0";
  bool TF = true;
  zop::EntityRef des;

  void start() override;

  static void reflect(zop::Reflector<PreferenceGate>& r) {
    r.field("INT", &PreferenceGate::INT)
        .field("KEY", &PreferenceGate::KEY)
        .field("INT比較", &PreferenceGate::INT比較)
        .field("STRING比較", &PreferenceGate::STRING比較)
        .field("TF", &PreferenceGate::TF)
        .field("des", &PreferenceGate::des);
  }
};
