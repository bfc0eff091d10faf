#pragma once
// The gunner boss of the level-3 boss stage. Its break flags
// open boss-gated blocks, semi-boss doors and the clear jingle; readers act on the first frame
// they see one up.
#include "engine/core/Reflect.h"

class EnemyBoss3Script final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;      ///< the boss was beaten
  static inline bool SEMIBOSSbreak = false;  ///< a semi-boss was beaten

  static void reflect(zop::Reflector<EnemyBoss3Script>&) {}
};
