#pragma once
// The flying enemy: once the main camera has drawn it, it flies on a straight slant at a fixed
// vertical speed, whatever gravity says. Unlike the walker it takes shots while still idle.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

namespace zop {
class Rigidbody;
}

class Enemy2Script final : public zop::Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG_NAME = "MainCamera";
  static constexpr int kBossPayouts = 5000;  ///< one-point "ScoreUp" messages a flying boss pays

  zop::Rigidbody* rb = nullptr;  ///< found at start
  int speed = -2;                ///< times the horizontal scale
  int speedy = -2;               ///< the fixed vertical speed
  int life = 1;
  zop::TemplateRef explosion;
  zop::TemplateRef explosion2;
  int attackPoint = 10;
  int scorePoint = 200;
  bool BOSS = false;
  bool upscore = false;
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;
  zop::TemplateRef UpScore;
  bool _isRendered = false;

  void start() override;
  void physicsStep() override;
  void triggerBegin(const zop::Contact& c) override;
  void contactBegin(const zop::Contact& c) override;
  void beforeDraw(zop::Entity& camera) override;

  static void reflect(zop::Reflector<Enemy2Script>& r) {
    r.field("speed", &Enemy2Script::speed)
        .field("speedy", &Enemy2Script::speedy)
        .field("life", &Enemy2Script::life)
        .field("explosion", &Enemy2Script::explosion)
        .field("explosion2", &Enemy2Script::explosion2)
        .field("attackPoint", &Enemy2Script::attackPoint)
        .field("scorePoint", &Enemy2Script::scorePoint)
        .field("BOSS", &Enemy2Script::BOSS)
        .field("upscore", &Enemy2Script::upscore)
        .field("lifeScript", &Enemy2Script::lifeScript)
        .field("Score", &Enemy2Script::Score)
        .field("UpScore", &Enemy2Script::UpScore)
        .field("_isRendered", &Enemy2Script::_isRendered);
  }

 private:
  void shot();
  void die(int points, int times);
  void spawnHere(const zop::TemplateRef& t);
};
