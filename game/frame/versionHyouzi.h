#pragma once
// The version label: "ver" followed by the build's version.
#include <string>

#include "engine/core/Reflect.h"

class versionHyouzi final : public zop::Component {
 public:
  std::string Btext = "ver";
  std::string Atext;
  std::string UI;

  void start() override;
  void update() override;

  static void reflect(zop::Reflector<versionHyouzi>& r) {
    r.field("Btext", &versionHyouzi::Btext).field("Atext", &versionHyouzi::Atext).field("UI", &versionHyouzi::UI);
  }
};
