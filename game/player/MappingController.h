#pragma once
// The game-pad button assignment screen: the next button pressed becomes jump, then attack,
// then dash. Leaving and coming back starts over.
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class MappingController final : public zop::Component {
 public:
  int nowMapping = 0;            ///< slot being assigned: 0 jump, 1 attack, 2 dash; 3 and above done
  zop::CompRef<zop::Text> Mtext;  ///< the prompt
  zop::CompRef<zop::Button> back;  ///< the screen's back button

  static constexpr int kSlots = 3;
  static constexpr int kPadButtons = 16;

  void start() override;
  void update() override;

  /// The prompt shown while `slot` is being assigned.
  static const char* prompt(int slot);

  static void reflect(zop::Reflector<MappingController>& r) {
    r.field("nowMapping", &MappingController::nowMapping)
        .field("Mtext", &MappingController::Mtext)
        .field("back", &MappingController::back);
  }

 private:
  void leaveKeys();
};
