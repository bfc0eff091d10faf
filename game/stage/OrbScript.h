#pragma once
// The goal orb of an act. Its class-wide flags are read by the hero (which freezes while an
// act is ending) and by the music.
#include "engine/core/Reflect.h"

class OrbScript final : public zop::Component {
 public:
  static inline bool touched = false;  ///< an orb was touched and its act is ending
  static inline bool actcomp = false;  ///< the act is complete

  static void reflect(zop::Reflector<OrbScript>&) {}
};
