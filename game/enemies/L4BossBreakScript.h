#pragma once
// What the level-4 boss leaves when it breaks: the wreck flies up and away, lands and smoulders
// ("BR2"), shudders 3 s after landing ("BR3"), splits open at 5 s to let the true boss out
// ("BR4"), and at 8 s the orange dragon arrives with the clear banner and the wreck is gone.
#include "engine/core/Reflect.h"

namespace zop {
class Rigidbody;
class Animator;
}  // namespace zop

class L4BossBreakScript final : public zop::Component {
 public:
  static constexpr float kLaunchUp = 15;  ///< upward speed it flies off with
  static constexpr float kBR3 = 3, kBR4 = 5, kBR5 = 8;

  zop::EntityRef enemy;  ///< the boss, tagged "Enemy", when the wreck starts
  int speed = 7;
  bool isGrounded = false;
  zop::LayerMask groundLayer;
  zop::Animator* anim = nullptr;
  zop::TemplateRef explosion;
  zop::TemplateRef trueboss;
  zop::TemplateRef OrangeDragon;
  zop::TemplateRef StageClearUI;
  bool a = false;  ///< "BR4" has run
  bool b = false;  ///< "BR5" has run

  void start() override;
  void update() override;
  void BR3();
  void BR4();
  void BR5();
  /// For an animation event: the true boss shows itself.
  void TrueBoss();

  static void reflect(zop::Reflector<L4BossBreakScript>& r) {
    r.field("enemy", &L4BossBreakScript::enemy)
        .field("speed", &L4BossBreakScript::speed)
        .field("isGrounded", &L4BossBreakScript::isGrounded)
        .field("groundLayer", &L4BossBreakScript::groundLayer)
        .field("explosion", &L4BossBreakScript::explosion)
        .field("trueboss", &L4BossBreakScript::trueboss)
        .field("OrangeDragon", &L4BossBreakScript::OrangeDragon)
        .field("StageClearUI", &L4BossBreakScript::StageClearUI)
        .field("a", &L4BossBreakScript::a)
        .field("b", &L4BossBreakScript::b)
        .call("BR3", &L4BossBreakScript::BR3)
        .call("BR4", &L4BossBreakScript::BR4)
        .call("BR5", &L4BossBreakScript::BR5)
        .call("TrueBoss", &L4BossBreakScript::TrueBoss);
  }

 private:
  void spawnHere(const zop::TemplateRef& t);
  void trigger(const char* name);
};
