#pragma once
// The hero: input from the chosen control scheme, walking, dashing, jumping and swimming,
// shots, the stage camera, zones, the invulnerable phase, and the endless death and revival.
// The camera rules live in PlayerCamera, the control choice in PlayerControl and the zone
// transitions in PlayerZones.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace zop {
class Animator;
class Camera;
class JoyCon;
class Rigidbody;
class Sprite;
class Text;
}  // namespace zop
class LifeScript;

class Player final : public zop::Component {
 public:
  float walkspeed = 5;
  float dashspeed = 8;
  float speed = 7;
  float swimspeed = 4;
  float fastswimspeed = 6;
  float jumpPower = 700;  ///< negative while anti-gravity is on
  float swimPower = 350;
  float attackwait = 0.1f;
  float attackwaittime = 0;
  float jumpwait = 0.1f;
  float jumpwaittime = 0;
  float mass = 1;       ///< restored on leaving water
  float Gravity = 2.5f;  ///< restored on leaving water
  zop::LayerMask groundLayer;
  zop::EntityRef mainCamera;
  zop::TemplateRef bullet;
  zop::TemplateRef awa;
  zop::TemplateRef WaterEffect;
  zop::TemplateRef Explosion;
  zop::CompRef<LifeScript> lifeScript;
  float cameraPosShiftx = 0, cameraPosShifty = 0;
  int TATElow = -1000, YOKOlow = -1000;
  int TATEmax = 1000, YOKOmax = 1000;
  bool TATE = false, YOKO = true;
  bool WATER = false;
  int 触れている水の数 = 0;
  bool 反重力 = false;
  int 触れている反重力の数 = 0;
  bool TATEAUTO = false, AUTO = false;
  float AUTOSPEED = 0.03f;
  zop::AudioClipRef jump, damage, swim, attack;
  zop::Rigidbody* rigidbody = nullptr;  ///< found at start
  zop::Animator* anim = nullptr;        ///< found at start
  bool isGrounded = false;
  int ClearNextLevel = 2;
  zop::Vec3 acceleration;
  zop::Sprite* renderer = nullptr;  ///< found at start
  bool gameClear = false;
  bool stop = false;
  bool debug = false;
  zop::CompRef<zop::Text> clearText;
  int ScreenWidth = 0;
  int w = 0;
  bool DEMO = false;
  int DEMOmovekey = 0;
  bool DEMOdashkey = false;
  bool DEMOjumpkey = false;
  bool Endless = false;
  float 復活y = 0;
  bool 落下 = false;
  zop::TemplateRef 復活足場;
  zop::EntityRef EndlessResult;
  bool waterjump = false;
  int buttonNumberA = 0, buttonNumberB = 0, buttonNumberC = 0;
  int joyconR = -1;  ///< id of the right Joy-Con in the Joy-Con scheme; -1 for none
  int NowKeyMode = 0;

  static inline float YOKOCHECK = 0;   ///< horizontal camera step of this physics step
  static inline float TATECHECK = 0;   ///< vertical camera step of this physics step
  static inline float YOKOBULLET = 0;  ///< the hero's horizontal velocity, every physics step
  static inline float TATEBULLET = 0;  ///< the hero's vertical velocity, every frame

  void start() override;
  void update() override;
  void physicsStep() override;
  void contactBegin(const zop::Contact& c) override;
  void contactStay(const zop::Contact& c) override;
  void contactEnd(const zop::Contact& c) override;
  void triggerBegin(const zop::Contact& c) override;
  void triggerEnd(const zop::Contact& c) override;

  /// Scripted control: direction, dash, one jump, and demo mode (which also freezes the hero).
  void DemoMove(int key, bool dash, bool jump, bool DEMOmode);
  /// A jump, or a swim stroke in water.
  void Jump();
  /// Revives the endless hero after its death.
  void Resurrection();
  /// Loads "Level" + ClearNextLevel.
  void CallNext();
  /// Camera follow per axis; either axis on unfreezes the hero.
  void Scroll(bool yo, bool ta);
  /// Lower camera bounds.
  void Low(int yo, int ta);
  /// Auto-scroll per axis at `speed` units per physics step (refused on plain EASY stages in debug).
  void Auto(bool yo, bool ta, float speed);
  /// Horizontal auto-scroll on (speed grows by `addspeed`) or off (speed 0).
  void AUTOadd(bool on, float addspeed);

  /// The right Joy-Con in use, or nullptr.
  zop::JoyCon* joycon() const;
  /// The stage camera, or nullptr.
  zop::Camera* camera() const;

  static void reflect(zop::Reflector<Player>& r);

 private:
  friend class PlayerZones;
  friend class PlayerMotion;
  friend class PlayerContacts;
  bool jumpReady() const { return jumpwaittime == jumpwait; }
  bool shotReady() const { return attackwaittime == attackwait; }
  bool canJump() const { return isGrounded || WATER || waterjump; }
  void fire();
  void groundCheck();
  void readFrameInput();
  void setLayer(const char* name);
  void play(const zop::AudioClipRef& clip);
  void spawnAt(const zop::TemplateRef& t, zop::Vec3 offset);
  void rumble(float lowHz, float highHz, float amplitude, int ms);
  zop::Routine Firstmovestop();

  unsigned damageGeneration_ = 0;  // a new invulnerable phase ends the one before it
  bool frozenLogged_ = false;
};
