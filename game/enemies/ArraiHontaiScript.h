#pragma once
// The body of the arm boss of the level-2 boss stage. It stays put and cannot be shot itself:
// every 3 s it throws an arm or a pair of hands, and each arm the hero shoots costs it a life.
// Its break flags open boss-gated blocks, semi-boss doors and the clear jingle; they are up for
// 0.1 s only, so readers act on the first frame they see one up.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

class ArraiHontaiScript final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;      ///< the boss was beaten
  static inline bool SEMIBOSSbreak = false;  ///< a semi-boss was beaten

  static constexpr float kAttackDelay = 3;
  static constexpr float kWindUp = 0.6f;       ///< the throw shows this long before it comes
  static constexpr float kBreakTime = 0.1f;    ///< how long a break flag stays up
  static constexpr float kLeaveDelay = 0.5f;   ///< from the break until the body is gone

  zop::TemplateRef Arrayh;       ///< a single arm thrown from its right
  zop::TemplateRef Arrayhright;  ///< a single arm thrown from its left
  zop::TemplateRef Arrayhand;    ///< left hand of a pair
  zop::TemplateRef Arrayhand2;   ///< right hand of a pair
  bool HandCalled = false;       ///< an attack is scheduled and has not fired yet
  int ArrayDamage = 0;           ///< ArrayArmScript::Damage already counted
  int PlayerDamage = 0;          ///< ArrayArmScript::Attack already counted
  zop::TemplateRef explosion;
  int life = 30;
  int scorePoint = 10000;
  int attackPoint = 80;
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;
  int x = 0;          ///< units risen per frame: 1 once broken
  bool BOSS = true;   ///< false: a semi-boss, which leaves the bar alone
  bool NODEATH = false;  ///< arm contacts hurt; the first contact seen turns it on
  zop::TemplateRef UpScore;
  bool upscore = true;
  zop::EntityRef EneUI;  ///< the boss health bar, spoken to by messages only

  void start() override;
  void update() override;
  void CallArrayh();
  void CallArrayhright();
  void CallArrayHand();
  void CallArrayHand2();
  /// Lowers both break flags.
  void Switchoff();
  /// Shows the coming throw.
  void WindUp();

  static void reflect(zop::Reflector<ArraiHontaiScript>& r) {
    r.field("Arrayh", &ArraiHontaiScript::Arrayh)
        .field("Arrayhright", &ArraiHontaiScript::Arrayhright)
        .field("Arrayhand", &ArraiHontaiScript::Arrayhand)
        .field("Arrayhand2", &ArraiHontaiScript::Arrayhand2)
        .field("HandCalled", &ArraiHontaiScript::HandCalled)
        .field("ArrayDamage", &ArraiHontaiScript::ArrayDamage)
        .field("PlayerDamage", &ArraiHontaiScript::PlayerDamage)
        .field("explosion", &ArraiHontaiScript::explosion)
        .field("life", &ArraiHontaiScript::life)
        .field("scorePoint", &ArraiHontaiScript::scorePoint)
        .field("attackPoint", &ArraiHontaiScript::attackPoint)
        .field("lifeScript", &ArraiHontaiScript::lifeScript)
        .field("Score", &ArraiHontaiScript::Score)
        .field("x", &ArraiHontaiScript::x)
        .field("BOSS", &ArraiHontaiScript::BOSS)
        .field("NODEATH", &ArraiHontaiScript::NODEATH)
        .field("UpScore", &ArraiHontaiScript::UpScore)
        .field("upscore", &ArraiHontaiScript::upscore)
        .field("EneUI", &ArraiHontaiScript::EneUI)
        .call("CallArrayh", &ArraiHontaiScript::CallArrayh)
        .call("CallArrayhright", &ArraiHontaiScript::CallArrayhright)
        .call("CallArrayHand", &ArraiHontaiScript::CallArrayHand)
        .call("CallArrayHand2", &ArraiHontaiScript::CallArrayHand2)
        .call("Switchoff", &ArraiHontaiScript::Switchoff)
        .call("WindUp", &ArraiHontaiScript::WindUp);
  }

 private:
  void countArmsShot();
  void countArmsTouched();
  void breakUp();
  void spawnAt(const zop::TemplateRef& t, zop::Vec2 offset);
  void send(const zop::EntityRef& to, const char* message, int value);
  void trigger(const char* name);
};
