#pragma once
// The walking enemy, also the stage boss and the semi-boss of some stages. Its break flags
// open boss-gated blocks, semi-boss doors and the clear jingle; readers act on the first frame
// they see one up.
#include "engine/core/Reflect.h"
#include "game/enemies/EnemyHpUI.h"
#include "game/run/LifeScript.h"

namespace zop {
class Rigidbody;
}

class Enemy1Script final : public zop::Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG_NAME = "MainCamera";
  static constexpr float kSemiBossEndDelay = 0.05f;

  static inline bool BOSSbreak = false;      ///< the boss was beaten
  static inline bool SEMIBOSSbreak = false;  ///< a semi-boss was beaten

  zop::Rigidbody* rb = nullptr;  ///< found at start
  int speed = -2;                ///< times the horizontal scale: left while the scale is +1
  int life = 1;                  ///< hits still needed
  zop::TemplateRef explosion;    ///< where it dies
  zop::TemplateRef explosion2;   ///< where a hit does not kill it
  int attackPoint = 10;          ///< passed to LifeDown when it touches the hero
  int scorePoint = 200;
  bool BOSS = false;             ///< drives EneUI and raises BOSSbreak when it dies
  bool SEMIBOSS = false;         ///< raises SEMIBOSSbreak and leaves 0.05 s later
  bool EasyDestroy = false;      ///< not there on EASY
  bool upscore = false;          ///< spawn UpScore when it dies
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;          ///< receives "ScoreUp"
  zop::TemplateRef UpScore;
  bool Endless = false;          ///< never hurts the hero; an ordinary or boss kill pays nothing
  zop::CompRef<EnemyHpUI> EneUI;
  bool _isRendered = false;      ///< the main camera has drawn it once: it moves and takes shots

  void start() override;
  void physicsStep() override;
  void triggerBegin(const zop::Contact& c) override;
  void contactBegin(const zop::Contact& c) override;
  void beforeDraw(zop::Entity& camera) override;
  /// Ends a semi-boss: lowers the flags, pays again and explodes.
  void Switchoff();

  static void reflect(zop::Reflector<Enemy1Script>& r) {
    r.field("speed", &Enemy1Script::speed)
        .field("life", &Enemy1Script::life)
        .field("explosion", &Enemy1Script::explosion)
        .field("explosion2", &Enemy1Script::explosion2)
        .field("attackPoint", &Enemy1Script::attackPoint)
        .field("scorePoint", &Enemy1Script::scorePoint)
        .field("BOSS", &Enemy1Script::BOSS)
        .field("SEMIBOSS", &Enemy1Script::SEMIBOSS)
        .field("EasyDestroy", &Enemy1Script::EasyDestroy)
        .field("upscore", &Enemy1Script::upscore)
        .field("lifeScript", &Enemy1Script::lifeScript)
        .field("Score", &Enemy1Script::Score)
        .field("UpScore", &Enemy1Script::UpScore)
        .field("Endless", &Enemy1Script::Endless)
        .field("EneUI", &Enemy1Script::EneUI)
        .field("_isRendered", &Enemy1Script::_isRendered)
        .call("Switchoff", &Enemy1Script::Switchoff);
  }

 private:
  void shot();
  void runOver();
  void scoreUp(int points);
  void showLifeFull();
  void showLife();
  void spawnHere(const zop::TemplateRef& t);
};
