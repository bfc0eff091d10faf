#pragma once
// Removes its entity at start on the builds it does not belong to. With the start values the
// object exists only on Windows builds.
#include "engine/core/Reflect.h"

class ObjectOsSwitch final : public zop::Component {
 public:
  bool Windows = true;   ///< goes on the phone build
  bool Android = false;  ///< goes on the Windows build
  bool betaON = false;   ///< goes unless the build is a beta
  bool betaOFF = false;  ///< goes on a beta

  void start() override;
  /// Whether the object goes on the build the OS flags describe.
  bool removedOnThisBuild() const;

  static void reflect(zop::Reflector<ObjectOsSwitch>& r) {
    r.field("Windows", &ObjectOsSwitch::Windows)
        .field("Android", &ObjectOsSwitch::Android)
        .field("betaON", &ObjectOsSwitch::betaON)
        .field("betaOFF", &ObjectOsSwitch::betaOFF);
  }
};
