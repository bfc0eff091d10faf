#pragma once
// The auto-scroll accelerator of course stages: each time the stage camera brings it into
// view, it adds its speed to the hero's auto-scroll (or, with `auto` off, stops the scroll).
#include "engine/core/Reflect.h"
#include "game/player/Player.h"

class CmakeAUTOSC final : public zop::Component {
 public:
  zop::EntityRef Player;               ///< found at start: the entity tagged "Player"
  zop::CompRef<::Player> playerSc;     ///< its Player
  float addvel = 0;
  bool auto_ = true;                   ///< "auto" in data: auto-scroll on or off
  bool a = false;                      ///< applied during this stay in view

  void start() override;
  void beforeDraw(zop::Entity& camera) override;
  void leftView() override;

  static void reflect(zop::Reflector<CmakeAUTOSC>& r) {
    r.field("addvel", &CmakeAUTOSC::addvel).field("auto", &CmakeAUTOSC::auto_).field("a", &CmakeAUTOSC::a);
  }
};
