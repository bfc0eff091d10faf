#pragma once
// The remaining-lives counter: how many retries the coins still buy. A jingle marks a new
// life, but only once the counts have settled after a scene load.
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

class Player残り人数 final : public zop::Component {
 public:
  static constexpr int kWarmUpSteps = 30;

  int 残り人数 = 0;
  int 一フレーム前 = 0;
  int i = 0;  ///< physics steps since the scene started, up to 30
  zop::AudioClipRef oneUP;

  void start() override;
  void physicsStep() override;

  static void reflect(zop::Reflector<Player残り人数>& r) {
    r.field("残り人数", &Player残り人数::残り人数)
        .field("一フレーム前", &Player残り人数::一フレーム前)
        .field("i", &Player残り人数::i)
        .field("oneUP", &Player残り人数::oneUP);
  }
};
