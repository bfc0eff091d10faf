#pragma once
// The hero's health bar on the entity "Hp": its Rect's width is the health, full at 500.
// An empty bar is a miss; 30 coins buy a retry of the scene, fewer end the run.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/UiRect.h"

class LifeScript final : public zop::Component {
 public:
  static constexpr float kFullWidth = 500;

  zop::CompRef<zop::UiRect> rt;  ///< the bar; its own Rect when the scene sets none
  zop::EntityRef Player;
  zop::TemplateRef Explosion;
  int coin = 0;  ///< CoinScript::coin as of this frame
  zop::EntityRef Coin;
  bool iaaa = true;  ///< the retry's charge is still to be paid in this scene
  int ミスした回数 = 0;
  bool Restartミスした時にほかのシーンから再開する = false;
  std::string SceneNameほかのシーンから再開する場合の;
  zop::TemplateRef RetryCanvas;

  static inline bool gameOver = false;
  static inline int savelife = 0;  ///< damage since the bar was last full; carries health between acts
  static inline bool miss = false;
  static inline int oneup = 30;

  void start() override;
  void update() override;

  /// Lowers the bar by `ap` scaled by the difficulty; nothing in a debug build.
  void LifeDown(int ap);
  /// Raises the bar by `hp`, capped at full.
  void LifeUp(int hp);
  /// Ends the run: sets gameOver and removes the hero.
  void GameOver();
  /// Goes to the game-over screen.
  void JumpToGameover();

  /// Damage that `ap` attack points do on `difficulty` (0 EASY to 3 CHAOS).
  static int scaledDamage(int ap, int difficulty);
  /// The bar's current width; 0 before it has a Rect.
  float width() const;

  static void reflect(zop::Reflector<LifeScript>& r) {
    r.field("rt", &LifeScript::rt)
        .field("Player", &LifeScript::Player)
        .field("Explosion", &LifeScript::Explosion)
        .field("coin", &LifeScript::coin)
        .field("Coin", &LifeScript::Coin)
        .field("iaaa", &LifeScript::iaaa)
        .field("ミスした回数", &LifeScript::ミスした回数)
        .field("Restartミスした時にほかのシーンから再開する",
               &LifeScript::Restartミスした時にほかのシーンから再開する)
        .field("SceneNameほかのシーンから再開する場合の", &LifeScript::SceneNameほかのシーンから再開する場合の)
        .field("RetryCanvas", &LifeScript::RetryCanvas)
        .call("LifeDown", &LifeScript::LifeDown)
        .call("LifeUp", &LifeScript::LifeUp)
        .call("GameOver", &LifeScript::GameOver)
        .call("JumpToGameover", &LifeScript::JumpToGameover);
  }

 private:
  zop::UiRect* bar() const;
  void chargeMiss(int coins);
  zop::Routine JumpToRetry2();
};
