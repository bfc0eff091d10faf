#pragma once
// What a beaten boss leaves behind for a moment: bursts popping at random points over its size,
// one every `interval`, after which the wreck goes. It is the boss's break effect, so the boss's
// own timings stay as they are while the show plays on.
#include "engine/core/Reflect.h"

class BossWreckScript final : public zop::Component {
 public:
  zop::TemplateRef burst;  ///< spawned at each pop
  zop::Vec2 area{1, 1};    ///< pops land within this far of the middle, each way
  float interval = 0.1f;
  int bursts = 10;
  float linger = 0.25f;  ///< after the last pop, before the wreck goes

  void start() override;

  static void reflect(zop::Reflector<BossWreckScript>& r) {
    r.field("burst", &BossWreckScript::burst)
        .field("area", &BossWreckScript::area)
        .field("interval", &BossWreckScript::interval)
        .field("bursts", &BossWreckScript::bursts)
        .field("linger", &BossWreckScript::linger);
  }

 private:
  zop::Routine pop();
};
