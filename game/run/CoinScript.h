#pragma once
// The coin counter, on its text: coins are the run's lives, kept under the key "Coin".
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

class CoinScript final : public zop::Component {
 public:
  /// The run's coins. Read through coins() so that it starts from CallStage1Script::coin.
  static inline int coin = 0;
  static inline bool classUsed = false;  ///< coin has taken its first value
  zop::AudioClipRef getcoin;

  CoinScript();
  void start() override;
  /// The run's coins, taking the new game's count the first time the class is used.
  static int& coins();
  /// Adds `n` coins (negative on a miss), shows and stores the count.
  void CoinUp(int n);

  static void reflect(zop::Reflector<CoinScript>& r) {
    r.field("getcoin", &CoinScript::getcoin).call("CoinUp", &CoinScript::CoinUp);
  }

 private:
  void show();
};
