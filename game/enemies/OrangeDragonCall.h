#pragma once
// The orange dragon that ends the level-4 boss stage. Its arrival raises the break flag for a
// moment: long enough for the hero to count the stage cleared and the boss-break blocks to go.
#include "engine/core/Reflect.h"

class OrangeDragonCall final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;  ///< up for 0.1 s when the dragon arrives
  static constexpr float kBreakTime = 0.1f;

  zop::EntityRef enemy;  ///< the entity tagged "train" (as a rule the dragon itself)

  void start() override;
  void aaaaa();

  static void reflect(zop::Reflector<OrangeDragonCall>& r) {
    r.field("enemy", &OrangeDragonCall::enemy).call("aaaaa", &OrangeDragonCall::aaaaa);
  }
};
