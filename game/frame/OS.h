#pragma once
// The build flags. One entity of the first scene carries it and survives every scene load; its
// start turns the class-wide flags on that this build has (a flag is never turned off again).
#include <string>

#include "engine/core/Reflect.h"

class OS final : public zop::Component {
 public:
  bool Windows = true;
  bool Android = false;
  bool Android2 = false;
  bool debug = false;
  bool beta = false;
  std::string Version = "0.0.0";

  static inline bool Win = false;
  static inline bool And = false;
  static inline bool And2 = false;
  static inline bool deb = false;
  static inline bool Bet = false;
  static inline std::string Ver;

  void start() override;

  static void reflect(zop::Reflector<OS>& r) {
    r.field("Windows", &OS::Windows)
        .field("Android", &OS::Android)
        .field("Android2", &OS::Android2)
        .field("debug", &OS::debug)
        .field("beta", &OS::beta)
        .field("Version", &OS::Version);
  }
};
