#pragma once
// The level-5 boss body. It moves by its animation alone; its cannon (taihoh) and launcher
// (発射テスト) do the fighting. Broken, it goes up in a 2.4 s chain of explosions, during which
// its break flag is up: that flag clears the stage and silences the cannon and launcher.
#include "engine/core/Reflect.h"
#include "game/run/LifeScript.h"

namespace zop {
class Rigidbody;
class Animator;
}  // namespace zop

class L5Boss本体 final : public zop::Component {
 public:
  static inline bool BOSSbreak = false;  ///< up during the break

  static constexpr float kHitGap = 0.05f;
  static constexpr float kBreakGap = 0.07f;
  static constexpr int kChain = 12;          ///< explosions in the break
  static constexpr float kChainGap = 0.2f;   ///< seconds between them
  static constexpr float kSpread = 2;        ///< how far from the middle they land, each way
  static constexpr float kFlash = 0.08f;

  zop::Rigidbody* rb = nullptr;
  zop::TemplateRef explosion;
  zop::TemplateRef explosion2;
  zop::TemplateRef explosionNormal;
  int life = 1;
  int attackPoint = 30;
  int scorePoint = 10000;
  zop::CompRef<LifeScript> lifeScript;
  zop::EntityRef Score;
  zop::TemplateRef UpScore;
  zop::TemplateRef whiteout;
  float time = 0;
  zop::Animator* anim = nullptr;
  float randomX = 0, randomY = 0;
  zop::EntityRef EneUI;

  void start() override;
  void update() override;
  void triggerBegin(const zop::Contact& c) override;
  /// For an animation event; the fight itself never pays through it.
  void Switchoff();
  void Unflash();

  static void reflect(zop::Reflector<L5Boss本体>& r) {
    r.field("explosion", &L5Boss本体::explosion)
        .field("explosion2", &L5Boss本体::explosion2)
        .field("explosionNormal", &L5Boss本体::explosionNormal)
        .field("life", &L5Boss本体::life)
        .field("attackPoint", &L5Boss本体::attackPoint)
        .field("scorePoint", &L5Boss本体::scorePoint)
        .field("lifeScript", &L5Boss本体::lifeScript)
        .field("Score", &L5Boss本体::Score)
        .field("UpScore", &L5Boss本体::UpScore)
        .field("whiteout", &L5Boss本体::whiteout)
        .field("time", &L5Boss本体::time)
        .field("randomX", &L5Boss本体::randomX)
        .field("randomY", &L5Boss本体::randomY)
        .field("EneUI", &L5Boss本体::EneUI)
        .call("Switchoff", &L5Boss本体::Switchoff)
        .call("Unflash", &L5Boss本体::Unflash);
  }

 private:
  zop::Routine Randomexp();
  void send(const zop::EntityRef& to, const char* message, int value);
};
