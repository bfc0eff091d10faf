#pragma once
// The level-4 boss: a heavy jumper that turns to face the hero whenever it lands, hops at him
// when he is in front, and springs backwards away from shots. Its sensors (L4BossChecks) tell
// it what is ahead. Broken, it leaves a wreck that plays out the end of the stage.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

namespace zop {
class Rigidbody;
class Animator;
class Sprite;
}  // namespace zop

class L4Boss final : public zop::Component {
 public:
  static constexpr float kHitGap = 0.05f;    ///< hits closer than this count once
  static constexpr float kBreakGap = 0.07f;  ///< the breaking hit needs this long since the last
  static constexpr float kFlash = 0.08f;     ///< how long a hit lights the boss up

  zop::Rigidbody* rb = nullptr;
  float speed = 7;
  zop::Animator* anim = nullptr;
  int life = 30;
  bool Back = false;
  float jumpPower = 300;
  zop::TemplateRef explosion;   ///< the break, 1 above
  zop::TemplateRef explosion2;  ///< an ordinary hit, 1 above
  zop::TemplateRef Break;       ///< the wreck, 1.2 above
  int attackPoint = 100;
  int scorePoint = 30000;
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;
  zop::EntityRef Player;
  bool isGrounded = false;
  zop::LayerMask groundLayer;
  float time = 0;
  bool a = false;
  zop::EntityRef EneUI;

  void start() override;
  void update() override;
  void physicsStep() override;
  void triggerBegin(const zop::Contact& c) override;
  void contactBegin(const zop::Contact& c) override;
  void Unflash();

  static void reflect(zop::Reflector<L4Boss>& r) {
    r.field("speed", &L4Boss::speed)
        .field("life", &L4Boss::life)
        .field("Back", &L4Boss::Back)
        .field("jumpPower", &L4Boss::jumpPower)
        .field("explosion", &L4Boss::explosion)
        .field("explosion2", &L4Boss::explosion2)
        .field("Break", &L4Boss::Break)
        .field("attackPoint", &L4Boss::attackPoint)
        .field("scorePoint", &L4Boss::scorePoint)
        .field("lifeScript", &L4Boss::lifeScript)
        .field("Score", &L4Boss::Score)
        .field("Player", &L4Boss::Player)
        .field("isGrounded", &L4Boss::isGrounded)
        .field("groundLayer", &L4Boss::groundLayer)
        .field("time", &L4Boss::time)
        .field("a", &L4Boss::a)
        .field("EneUI", &L4Boss::EneUI)
        .call("Unflash", &L4Boss::Unflash);
  }

  /// The ground test the boss and its wreck share: a line from one unit above the entity's
  /// origin to 0.15 below it, along its own up axis.
  static bool grounded(zop::Component& self, zop::LayerMask mask);

 private:
  void jump(const char* param);
  void breakUp();
  void hit();
  zop::Entity* spawnAbove(const zop::TemplateRef& t, float up);
  void send(const zop::EntityRef& to, const char* message, int value);
  void setBool(const char* name, bool v);
};
