#pragma once
// The revive button of the endless result panel. This game shows no adverts: a scene that
// offers the revive sets `ads` off, and with it on the button offers nothing.
#include "engine/core/Reflect.h"

class Player;

class EndlessAds final : public zop::Component {
 public:
  bool async = false;  ///< kept for scene data; nothing reads it
  zop::CompRef<Player> player;
  bool ads = true;

  /// Revives the hero when `ads` is off.
  void SeeAds();
  /// Revives the hero whatever `ads` says (tests and the debug stage).
  void Debug();

  static void reflect(zop::Reflector<EndlessAds>& r) {
    r.field("async", &EndlessAds::async)
        .field("player", &EndlessAds::player)
        .field("ads", &EndlessAds::ads)
        .call("SeeAds", &EndlessAds::SeeAds)
        .call("Debug", &EndlessAds::Debug);
  }
};
