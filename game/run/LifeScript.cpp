/*
 * Treats the bar's width as the hero's health and mirrors the damage in the static savelife, from
 * which start() rebuilds the width after a scene load. LifeDown() and LifeUp() change both
 * together. update() waits for the width to reach zero and then acts once, until start() clears
 * miss. With too few coins it ends the run through GameOver() and a delayed JumpToGameover();
 * otherwise it charges the coins and JumpToRetry2() loads a scene. Both ways clear savelife, so
 * the damage is not carried on.
 */
#include "game/run/LifeScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/OS.h"
#include "game/frame/SaveKeys.h"
#include "game/run/CoinScript.h"

using namespace zop;

namespace {
// Every run starts here, so damage carried from an earlier run is forgotten.
constexpr std::string_view kFirstAct = "L11";
constexpr float kCarriedHeight = 89;
constexpr float kRefilledHeight = 87;
constexpr float kRetryOverlayDelay = 0.7f;
constexpr float kRetryLoadDelay = 2.3f;
constexpr float kGameOverDelay = 3;
}  // namespace

// Level 0 halves in whole numbers, so a 1-point hit does nothing there; 5 points do 2, 5, 10 or 30
// on levels 0 to 3. Any other level does no damage.
int LifeScript::scaledDamage(int ap, int difficulty) {
  switch (difficulty) {
    case 0: return ap / 2;
    case 1: return ap;
    case 2: return 2 * ap;
    case 3: return 6 * ap;
    default: return 0;
  }
}

UiRect* LifeScript::bar() const { return rt.get(); }

float LifeScript::width() const {
  UiRect* r = bar();
  return r ? r->size.x : 0;
}

void LifeScript::start() {
  ミスした回数 = savekeys::miss(world().prefs());
  // Both flags are static and outlive the scene; a miss left set would make update() return early
  // and ignore an empty bar.
  miss = false;
  gameOver = false;
  if (world().scenes().activeScene() == kFirstAct) savelife = 0;
  if (!rt) rt = CompRef<UiRect>(get<UiRect>());
  if (!Player)
    if (Entity* hero = world().findWithTag("Player")) Player = hero->ref();
  // EASY acts always start at full health: the scene's own size stands.
  if (CallStage1Script::level > 0)
    if (UiRect* r = bar()) r->size = {kFullWidth - static_cast<float>(savelife), kCarriedHeight};
}

void LifeScript::LifeDown(int ap) {
  if (OS::deb) return;
  int d = scaledDamage(ap, CallStage1Script::level);
  if (UiRect* r = bar()) r->size.x -= static_cast<float>(d);
  savelife += d;
}

void LifeScript::LifeUp(int hp) {
  UiRect* r = bar();
  if (r) r->size.x += static_cast<float>(hp);
  savelife -= hp;
  // From width 480 with 20 damage, 50 health gives 530 and -30; the cap brings them back to 500
  // and 0.
  if (r && r->size.x > kFullWidth) {
    r->size = {kFullWidth, kRefilledHeight};
    savelife = 0;
  }
}

void LifeScript::update() {
  coin = CoinScript::coins();
  // A bar the scene forgot to give a Rect must not read as empty.
  if (!bar() || width() > 0 || miss) return;
  // Set before anything else, so the frames that pass until the load do not charge the miss again.
  miss = true;
  if (coin < oneup) {
    savelife = 0;
    // Comes before GameOver() because the explosion needs the hero's position; a run already ended
    // by GameOver() is not charged.
    if (!gameOver) chargeMiss(coin);
    GameOver();
    schedule("JumpToGameover", kGameOverDelay);
    return;
  }
  if (iaaa) {
    chargeMiss(oneup);
    if (Entity* hero = Player.get()) world().destroy(*hero);
  }
  iaaa = false;
  startRoutine(JumpToRetry2());
}

// Takes the coins, blows the hero up where it stood and counts the miss for the run.
void LifeScript::chargeMiss(int coins) {
  if (Entity* c = Coin.get()) world().sendMessage(*c, "CoinUp", Arg{-coins});
  if (Entity* hero = Player.get())
    if (Explosion)
      world().spawn(Explosion, hero->transform().position() + Vec3{0, 1, 0}, hero->transform().rotation());
  // Counts from the value read in start(), so a second call in the same scene would store the same
  // number.
  savekeys::setMiss(world().prefs(), ミスした回数 + 1);
}

void LifeScript::GameOver() {
  gameOver = true;
  if (Entity* hero = Player.get()) world().destroy(*hero);
}

void LifeScript::JumpToGameover() {
  savelife = 0;
  world().scenes().load("gameover");
}

// The load comes 0.7 + 2.3 = 3 s after the miss, with the overlay spawned after the first 0.7 s.
Routine LifeScript::JumpToRetry2() {
  savelife = 0;
  co_await seconds(kRetryOverlayDelay);
  if (RetryCanvas) world().spawn(RetryCanvas, transform().position());
  co_await seconds(kRetryLoadDelay);
  if (Restartミスした時にほかのシーンから再開する)
    world().scenes().load(SceneNameほかのシーンから再開する場合の);
  else
    world().scenes().load(world().scenes().activeScene());
}

ZOP_COMPONENT(LifeScript)
ZOP_STATIC(LifeScript, gameOver)
ZOP_STATIC(LifeScript, savelife)
ZOP_STATIC(LifeScript, miss)
ZOP_STATIC(LifeScript, oneup)
