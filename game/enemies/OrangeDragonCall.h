#pragma once
// The orange dragon that ends the level-4 boss stage. Its break flag clears the stage for the
// hero and removes the boss-break blocks.
#include "engine/core/Reflect.h"

class OrangeDragonCall final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;  ///< up for a moment when the dragon arrives

  static void reflect(zop::Reflector<OrangeDragonCall>&) {}
};
