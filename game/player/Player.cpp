/*
 * Splits the hero's work between two clocks. Each frame, update advances the cooldowns, tests the
 * ground and reads jumps and shots; each physics step, physicsStep moves the camera and then the
 * body. The flags stop and gameClear hold back both paths, while DEMO shuts out the player's own
 * input. Contact and trigger callbacks pick a handler by tag and pass the hero on to
 * PlayerContacts or PlayerZones.
 */
#include "game/player/Player.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/enemies/L5Boss本体.h"
#include "game/enemies/OrangeDragonCall.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/player/PlayerCamera.h"
#include "game/player/PlayerContacts.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSoftKeys.h"
#include "game/player/PlayerZones.h"
#include "game/run/LifeScript.h"
#include "game/stage/OrbScript.h"

using namespace zop;

namespace {

void setBool(Animator* a, std::string_view name, bool v) {
  if (a) a->SetBool(name, v);
}
void trigger(Animator* a, const char* name) {
  if (a) a->SetTrigger(name);
}
// A timer counts up to its cooldown and then holds exactly there: that is "ready".
void advance(float& timer, float wait, float dt) {
  // The timer may overshoot before it snaps: with wait 0.1 and steps of 0.04 it goes 0.04, 0.08,
  // 0.12, then 0.1. jumpReady and shotReady compare with ==, so they need that exact assignment
  // and turn true on the fourth call.
  if (timer < wait) timer += dt;
  else timer = wait;
}
std::string padButton(int n) { return std::to_string(n); }

}  // namespace

void Player::start() {
  if (OS::deb) {
    walkspeed = 10;
    dashspeed = 24;
    speed = 24;
    swimspeed = 8;
    fastswimspeed = 20;
    jumpPower = 1000;
    swimPower = 700;
  }
  anim = get<Animator>();
  rigidbody = get<Rigidbody>();
  renderer = get<Sprite>();
  // The art faces left; every stage starts facing right.
  transform().setLocalScale({-1, transform().localScale().y});
  if (Display* d = world().services().display) ScreenWidth = d->desktopResolution().width;
  PlayerCamera::startRule(*this);
  if (WATER) PlayerZones::startUnderWater(*this);
  YOKOCHECK = 0;
  TATECHECK = 0;
  // A hero already in demo mode skips the opening hold, because its end would clear DEMO and cut
  // the script short.
  if (!DEMO) startRoutine(Firstmovestop());
  const PreferenceStore& prefs = world().prefs();
  buttonNumberA = savekeys::mapped(prefs, savekeys::kMappedJump);
  buttonNumberB = savekeys::mapped(prefs, savekeys::kMappedAttack);
  buttonNumberC = savekeys::mapped(prefs, savekeys::kMappedDash);
  NowKeyMode = savekeys::softKey(prefs);
  // Only the id is kept; joycon() looks the device up again at each use and gives nullptr outside
  // this scheme.
  if (NowKeyMode == 2)
    if (JoyCon* j = world().input().joyCons().firstRight()) joyconR = j->id();
}

Routine Player::Firstmovestop() {
  DEMO = true;
  co_await seconds(0.2);
  DEMO = false;
}

JoyCon* Player::joycon() const {
  if (NowKeyMode != 2 || joyconR < 0) return nullptr;
  return world().input().joyCons().find(joyconR);
}

Camera* Player::camera() const {
  Entity* e = mainCamera.get();
  return e ? e->get<Camera>() : nullptr;
}

void Player::rumble(float lowHz, float highHz, float amplitude, int ms) {
  if (JoyCon* j = joycon()) j->rumble(lowHz, highHz, amplitude, ms);
}

void Player::update() {
  Input& in = world().input();
  advance(attackwaittime, attackwait, world().time().deltaTime());
  advance(jumpwaittime, jumpwait, world().time().deltaTime());
  if (transform().rotation() != 0) transform().setRotation(0);
  if (WATER && ++w >= 100) {
    spawnAt(awa, {0, 1.2f, 0});
    w = 0;
  }
  if (OS::And) acceleration = in.acceleration();
  if (JoyCon* j = joycon()) acceleration = j->accelerometer();

  // The flag latches: once it is set this block is skipped, so CallNext is scheduled a single
  // time. Each BOSSbreak is static and says nothing about the loaded scene, so it counts only
  // together with its own scene name.
  if (!gameClear) {
    const std::string& scene = world().scenes().activeScene();
    gameClear = (OrangeDragonCall::BOSSbreak && scene == "L444") || (L5Boss本体::BOSSbreak && scene == "L51");
    if (gameClear) {
      log("Gameclear");
      schedule("CallNext", 7);
    }
  }
  if (OrbScript::touched) stop = true;
  // Must come before readFrameInput, which asks canJump about this frame's ground.
  groundCheck();

  if (!gameClear && !stop) {
    setBool(anim, "inGround", isGrounded);
    readFrameInput();
  }

  float vy = rigidbody ? rigidbody->velocity().y : 0;
  TATEBULLET = vy;
  if (vy < -0.4f) waterjump = false;
  // Between -0.4 and 0.08 both flags are false, which covers the top of a jump. On the ground
  // neither is written here, so they keep their last values.
  if (!isGrounded) {
    setBool(anim, "isJumping", vy > 0.08f);
    setBool(anim, "isFalling", vy < -0.4f);
  }
  if (gameClear || stop || DEMO) return;

  const PlayerSoftKeys keys = PlayerSoftKeys::read();
  if ((in.pressed("Attack") || in.pressed(padButton(buttonNumberB)) || (NowKeyMode == 1 && keys.attack)) &&
      shotReady())
    fire();
  // With a nonzero attackwait this cannot double a shot from the same frame: fire() has already
  // zeroed the cooldown, so shotReady() is false.
  if (JoyCon* j = joycon(); j && j->pressed(JoyConButton::Shoulder2) && shotReady()) {
    rumble(200, 300, 0.4f, 30);
    fire();
  }
  Entity* cam = mainCamera.get();
  // With the camera at y 3 the hero is lost below -7. The endless death sets stop, so the return
  // above keeps it from running again next frame.
  if (cam && transform().position().y < cam->transform().position().y - 10) {
    if (Endless) PlayerContacts::endlessDeath(*this, true);
    else if (LifeScript* life = lifeScript.get()) life->LifeDown(1000);
  }
}

void Player::groundCheck() {
  bool before = isGrounded;
  // The line runs from 1 above the origin to 0.15 below it, so a hero hovering slightly still
  // counts as grounded. Without a physics world the hero counts as airborne.
  isGrounded = false;
  if (PhysicsWorld* physics = PhysicsWorld::of(world())) {
    Vec2 p = transform().position().xy();
    isGrounded = static_cast<bool>(physics->lineCast(p + Vec2{0, 1}, p - Vec2{0, 0.15f}, groundLayer));
  }
  if (isGrounded != before) rumble(100, 200, 0.5f, 50);
}

// Jumps and touch shots: the parts of the frame's input that work even in demo mode, where
// only a script's jump request gets through.
void Player::readFrameInput() {
  Input& in = world().input();
  const PlayerSoftKeys keys = PlayerSoftKeys::read();
  bool request = (in.pressed("Jump") || in.pressed(padButton(buttonNumberA)) || (NowKeyMode == 1 && keys.jump)) &&
                 !DEMO && jumpReady();
  if (request || DEMOjumpkey) {
    if (canJump()) {
      Jump();
      jumpwaittime = 0;
    }
    // A script's request skips the cooldown and the DEMO test but still needs canJump(). It is
    // cleared even when no jump was possible, so it is dropped rather than kept for the next
    // landing.
    DEMOjumpkey = false;
  }

  // Only touches that began this frame act, so a held finger does not repeat. On a width of 1920 a
  // touch at 1200 jumps and one at 400 shoots; exactly 960 does neither.
  if (NowKeyMode == 0 && in.touchCount() > 0 && jumpReady()) {
    const int half = ScreenWidth / 2;
    for (const Touch& t : in.touches()) {
      if (!t.began) continue;
      if (t.position.x > half && canJump() && !DEMO) {
        Jump();
        jumpwaittime = 0;
      } else if (t.position.x < half && !DEMO && shotReady()) {
        fire();
      }
    }
  }

  // Demo mode holds the Joy-Con too: the first fifth of a second ignores every input.
  if (JoyCon* j = joycon(); j && !DEMO && canJump() && j->pressed(JoyConButton::DpadUp) && jumpReady()) {
    rumble(300, 500, 0.6f, 50);
    Jump();
    jumpwaittime = 0;
  }
}

void Player::Jump() {
  setBool(anim, "Dash", false);
  setBool(anim, "Walk", false);
  // Kept for revive, which brings a fallen hero back relative to the height of its last jump.
  復活y = transform().position().y;
  if (Rigidbody* rb = rigidbody) {
    if (WATER) {
      // Clearing the velocity first gives each stroke the same push, whether the hero was sinking
      // or rising.
      rb->setVelocity({0, 0});
      trigger(anim, "swim");
      play(swim);
      rb->addForce({0, swimPower});
    } else {
      if (isGrounded) play(jump);
      else rb->setVelocity({0, 0});
      // A fall is stopped first; a rise keeps its speed and adds to it.
      if (rb->velocity().y < -0.05f) rb->setVelocity({0, 0});
      rb->addForce({0, jumpPower});
      trigger(anim, "jump");
    }
  }
  // Clearing both at once makes canJump() refuse a second request in the same frame, except in
  // water, and spends the one jump that waterjump allows.
  isGrounded = false;
  waterjump = false;
}

void Player::fire() {
  trigger(anim, "Shot");
  spawnAt(bullet, {0, 反重力 ? -1.2f : 1.2f, 0});
  play(attack);
  attackwaittime = 0;
}

void Player::physicsStep() {
  // Tested before stop, so a cleared stage shows its text even if the hero is also frozen.
  if (gameClear) {
    if (Text* t = clearText.get()) t->entity().setActive(true);
    setBool(anim, "Walk", false);
    return;
  }
  if (stop) {
    if (!frozenLogged_) log("stopped");
    frozenLogged_ = true;
    setBool(anim, "Walk", false);
    // The camera stands still while the hero is frozen, so its published steps must not keep the
    // last moving value.
    YOKOCHECK = 0;
    TATECHECK = 0;
    return;
  }
  frozenLogged_ = false;
  // The camera goes first so that YOKOCHECK and TATECHECK hold this step's values when
  // PlayerMotion runs.
  PlayerCamera::step(*this);
  PlayerMotion::step(*this);
}

void Player::setLayer(const char* name) {
  int l = layerByName(name);
  if (l >= 0) entity().setLayer(l);
}

void Player::play(const AudioClipRef& clip) {
  if (!clip) return;
  if (AudioSource* a = get<AudioSource>()) a->PlayOneShot(clip);
}

void Player::spawnAt(const TemplateRef& t, Vec3 offset) {
  if (t) world().spawn(t, transform().position() + offset, transform().rotation());
}

void Player::contactBegin(const Contact& c) {
  if (c.otherTag == "Enemy" || c.otherTag == "BOSS3") PlayerContacts::enemy(*this);
  if (c.otherTag == "MoveFloor" && c.other) PlayerContacts::board(*this, *c.other);
}

void Player::contactStay(const Contact& c) {
  // board ignores a hero that already has a parent, so touching a second floor while riding the
  // first does nothing in contactBegin. Asking again here lets the hero board once the first floor
  // is left.
  if (c.otherTag == "MoveFloor" && c.other) PlayerContacts::board(*this, *c.other);
}

void Player::contactEnd(const Contact& c) {
  if (c.otherTag == "MoveFloor") PlayerContacts::leaveFloor(*this, c.other);
}

void Player::triggerBegin(const Contact& c) {
  if (c.otherTag == "water") PlayerZones::enterWater(*this);
  else if (c.otherTag == "antiGravity") PlayerZones::enterAntiGravity(*this);
}

void Player::triggerEnd(const Contact& c) {
  if (c.otherTag == "water") PlayerZones::leaveWater(*this);
  else if (c.otherTag == "antiGravity") PlayerZones::leaveAntiGravity(*this);
}

void Player::Resurrection() { PlayerContacts::revive(*this); }

void Player::DemoMove(int key, bool dash, bool jumpKey, bool DEMOmode) {
  DEMOmovekey = key;
  DEMOdashkey = dash;
  DEMOjumpkey = jumpKey;
  DEMO = DEMOmode;
  // Leaving demo mode lifts any freeze, whoever set it, though update sets stop again while
  // OrbScript::touched holds.
  stop = DEMOmode;
  setLayer(DEMOmode ? "PlayerDamage" : "Player");
}

// ClearNextLevel 2 loads Level2. update schedules this by the name registered in reflect, so the
// two strings must stay the same.
void Player::CallNext() { world().scenes().load("Level" + std::to_string(ClearNextLevel)); }

void Player::Scroll(bool yo, bool ta) {
  YOKO = yo;
  TATE = ta;
  if (yo || ta) stop = false;
}

void Player::Low(int yo, int ta) {
  YOKOlow = yo;
  TATElow = ta;
}

void Player::Auto(bool yo, bool ta, float autoSpeed) {
  // A refusal also ends a scroll already running and leaves AUTOSPEED unchanged.
  if (PlayerCamera::easyWithoutAuto(*this, true)) {
    AUTO = false;
    TATEAUTO = false;
    return;
  }
  AUTO = yo;
  TATEAUTO = ta;
  AUTOSPEED = autoSpeed;
}

void Player::AUTOadd(bool on, float addspeed) {
  AUTO = on;
  // From 0.03 an addspeed of 0.01 gives 0.04; after an off call the sum starts from 0 and gives
  // 0.01. TATEAUTO shares AUTOSPEED, so a vertical scroll changes speed too.
  if (on) AUTOSPEED += addspeed;
  else AUTOSPEED = 0;
}

void Player::reflect(Reflector<Player>& r) {
  r.field("walkspeed", &Player::walkspeed)
      .field("dashspeed", &Player::dashspeed)
      .field("speed", &Player::speed)
      .field("swimspeed", &Player::swimspeed)
      .field("fastswimspeed", &Player::fastswimspeed)
      .field("jumpPower", &Player::jumpPower)
      .field("swimPower", &Player::swimPower)
      .field("attackwait", &Player::attackwait)
      .field("attackwaittime", &Player::attackwaittime)
      .field("jumpwait", &Player::jumpwait)
      .field("jumpwaittime", &Player::jumpwaittime)
      .field("mass", &Player::mass)
      .field("Gravity", &Player::Gravity)
      .field("groundLayer", &Player::groundLayer)
      .field("mainCamera", &Player::mainCamera)
      .field("bullet", &Player::bullet)
      .field("awa", &Player::awa)
      .field("WaterEffect", &Player::WaterEffect)
      .field("Explosion", &Player::Explosion)
      .field("lifeScript", &Player::lifeScript)
      .field("cameraPosShiftx", &Player::cameraPosShiftx)
      .field("cameraPosShifty", &Player::cameraPosShifty)
      .field("TATElow", &Player::TATElow)
      .field("YOKOlow", &Player::YOKOlow)
      .field("TATEmax", &Player::TATEmax)
      .field("YOKOmax", &Player::YOKOmax)
      .field("TATE", &Player::TATE)
      .field("YOKO", &Player::YOKO)
      .field("WATER", &Player::WATER)
      .field("触れている水の数", &Player::触れている水の数)
      .field("反重力", &Player::反重力)
      .field("触れている反重力の数", &Player::触れている反重力の数)
      .field("TATEAUTO", &Player::TATEAUTO)
      .field("AUTO", &Player::AUTO)
      .field("AUTOSPEED", &Player::AUTOSPEED)
      .field("jump", &Player::jump)
      .field("damage", &Player::damage)
      .field("swim", &Player::swim)
      .field("attack", &Player::attack)
      .field("isGrounded", &Player::isGrounded)
      .field("ClearNextLevel", &Player::ClearNextLevel)
      .field("acceleration", &Player::acceleration)
      .field("gameClear", &Player::gameClear)
      .field("stop", &Player::stop)
      .field("debug", &Player::debug)
      .field("clearText", &Player::clearText)
      .field("ScreenWidth", &Player::ScreenWidth)
      .field("w", &Player::w)
      .field("DEMO", &Player::DEMO)
      .field("DEMOmovekey", &Player::DEMOmovekey)
      .field("DEMOdashkey", &Player::DEMOdashkey)
      .field("DEMOjumpkey", &Player::DEMOjumpkey)
      .field("Endless", &Player::Endless)
      .field("復活y", &Player::復活y)
      .field("落下", &Player::落下)
      .field("復活足場", &Player::復活足場)
      .field("EndlessResult", &Player::EndlessResult)
      .field("waterjump", &Player::waterjump)
      .field("buttonNumberA", &Player::buttonNumberA)
      .field("buttonNumberB", &Player::buttonNumberB)
      .field("buttonNumberC", &Player::buttonNumberC)
      .field("NowKeyMode", &Player::NowKeyMode)
      .call("Jump", &Player::Jump)
      .call("Resurrection", &Player::Resurrection)
      .call("CallNext", &Player::CallNext);
}

ZOP_COMPONENT(Player)
ZOP_STATIC(Player, YOKOCHECK)
ZOP_STATIC(Player, TATECHECK)
ZOP_STATIC(Player, YOKOBULLET)
ZOP_STATIC(Player, TATEBULLET)
