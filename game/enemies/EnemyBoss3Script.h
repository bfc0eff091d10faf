#pragma once
// The walking gunner boss of the level-3 boss stage, found by its tag "BOSS3". It walks like the
// walker, answers every hit it survives with a shot forward, and breaks on its last life. A stage
// can also use it as a semi-boss, which leaves the health bar alone. Its break flags open
// boss-gated blocks, semi-boss doors and the clear jingle; they are up for 0.1 s only, so readers
// act on the first frame they see one up.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

namespace zop {
class Rigidbody;
}

class EnemyBoss3Script final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;      ///< the boss was beaten
  static inline bool SEMIBOSSbreak = false;  ///< a semi-boss was beaten

  static constexpr float kMuzzleHeight = 1.2f;  ///< shots leave this far above its centre
  static constexpr float kBreakTime = 0.1f;     ///< how long a break flag stays up

  zop::Rigidbody* rb = nullptr;  ///< found at start
  int speed = -2;                ///< times the horizontal scale: the art faces left
  int life = 1;
  zop::TemplateRef explosion;   ///< the break
  zop::TemplateRef explosion2;  ///< a hit it survives
  int attackPoint = 10;
  int scorePoint = 200;
  bool SEMIBOSS = false;
  zop::TemplateRef enemybullet;
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;
  zop::TemplateRef UpScore;
  bool upscore = true;
  zop::EntityRef EneUI;  ///< the boss health bar, spoken to by messages only

  void start() override;
  void physicsStep() override;
  void triggerBegin(const zop::Contact& c) override;
  void contactBegin(const zop::Contact& c) override;
  /// Ends the break: the pop-up, both flags down, the boss gone.
  void Switchoff();

  static void reflect(zop::Reflector<EnemyBoss3Script>& r) {
    r.field("speed", &EnemyBoss3Script::speed)
        .field("life", &EnemyBoss3Script::life)
        .field("explosion", &EnemyBoss3Script::explosion)
        .field("explosion2", &EnemyBoss3Script::explosion2)
        .field("attackPoint", &EnemyBoss3Script::attackPoint)
        .field("scorePoint", &EnemyBoss3Script::scorePoint)
        .field("SEMIBOSS", &EnemyBoss3Script::SEMIBOSS)
        .field("enemybullet", &EnemyBoss3Script::enemybullet)
        .field("lifeScript", &EnemyBoss3Script::lifeScript)
        .field("Score", &EnemyBoss3Script::Score)
        .field("UpScore", &EnemyBoss3Script::UpScore)
        .field("upscore", &EnemyBoss3Script::upscore)
        .field("EneUI", &EnemyBoss3Script::EneUI)
        .call("Switchoff", &EnemyBoss3Script::Switchoff);
  }

 private:
  void breakUp();
  void hit();
  void spawnHere(const zop::TemplateRef& t, zop::Vec3 offset = {});
  void send(const zop::EntityRef& to, const char* message, int value);
};
