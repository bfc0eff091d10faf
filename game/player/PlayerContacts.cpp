/*
 * Handles what hurts or carries the hero. A hit in an ordinary stage starts the invulnerable phase
 * at once; in endless mode it freezes the hero until revive, which then starts the same phase.
 * Moving floors carry the hero by parenting: board puts a carrier object between the two, and
 * leaveFloor removes it again.
 */
#include "game/player/PlayerContacts.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "game/frame/CallStage1Script.h"
#include "game/player/Player.h"

using namespace zop;

namespace {
constexpr Color kHidden{1, 1, 1, 0};
constexpr Color kShown{1, 1, 1, 1};
constexpr Color kHurt{1, 0, 0, 1};
// The carrier between the hero and a floor it rides.
constexpr const char* kCarrier = "PlayerCarrier";
}  // namespace

// Levels 0, 1 and 2 give 35, 25 and 15 blinks; at 0.03 s of waiting each, the longest lasts about
// a second.
int PlayerContacts::blinks(bool endless, int difficulty) { return endless ? 35 : 35 - 10 * difficulty; }

void PlayerContacts::setAlpha(Player& p, Color c) {
  if (p.renderer) p.renderer->color = c;
}

void PlayerContacts::showResult(Player& p, bool on) {
  if (Entity* e = p.EndlessResult.get()) e->setActive(on);
}

void PlayerContacts::enemy(Player& p) {
  p.rumble(50, 200, 0.6f, 100);
  if (!p.Endless) {
    if (p.WATER) p.spawnAt(p.awa, {0, 1.2f, 0});
    p.play(p.damage);
    startDamage(p);
  } else if (!p.stop) {
    endlessDeath(p, false);
  }
}

void PlayerContacts::endlessDeath(Player& p, bool fell) {
  p.stop = true;
  if (fell) p.落下 = true;
  // A fall leaves the hero standing on ground it may land on; an enemy leaves it untouchable.
  p.setLayer(fell ? "PlayerDamage" : "Default");
  setAlpha(p, kHidden);
  showResult(p, true);
  p.spawnAt(p.Explosion, {0, 1, 0});
  p.play(p.damage);
}

void PlayerContacts::revive(Player& p) {
  showResult(p, false);
  if (p.落下) {
    Transform& t = p.transform();
    Vec3 pos = t.position();
    // A last jump from height 2 revives the hero at 7, with the foothold spawned at the same
    // point.
    pos.y = p.復活y + 5;
    t.setPosition(pos);
    if (p.復活足場) p.world().spawn(p.復活足場, pos, t.rotation());
    p.落下 = false;
  }
  p.stop = false;
  p.setLayer("Player");
  setAlpha(p, kShown);
  startDamage(p);
}

// Raising the generation makes an older phase see a different number after its next wait and stop,
// so it cannot return the hero to the Player layer early.
void PlayerContacts::startDamage(Player& p) { p.startRoutine(damagePhase(p, ++p.damageGeneration_)); }

Routine PlayerContacts::damagePhase(Player& p, unsigned generation) {
  p.setLayer("PlayerDamage");
  setAlpha(p, kHurt);
  int n = blinks(p.Endless, CallStage1Script::level);
  co_await seconds(0.01);
  while (n > 0) {
    if (generation != p.damageGeneration_) co_return;
    setAlpha(p, kHidden);
    co_await seconds(0.02);
    if (generation != p.damageGeneration_) co_return;
    setAlpha(p, kShown);
    co_await seconds(0.01);
    --n;
  }
  if (generation != p.damageGeneration_) co_return;
  p.setLayer("Player");
}

void PlayerContacts::board(Player& p, Entity& floor) {
  Transform& t = p.transform();
  // One ride at a time: contactStay repeats the call, and without this test each step would add
  // another carrier.
  if (t.parent()) return;
  Entity& carrier = p.world().create(kCarrier);
  carrier.transform().setParent(&floor.transform(), true);
  t.setParent(&carrier.transform(), true);
}

void PlayerContacts::leaveFloor(Player& p, const Entity* floor) {
  Transform& t = p.transform();
  Transform* parent = t.parent();
  if (!parent) return;
  Transform* ridden = parent->parent();
  // Losing touch with some other floor must not end this ride; a null floor skips the test and
  // ends it.
  if (floor && ridden && &ridden->entity() != floor) return;
  // Stepping or jumping off keeps the floor's run, as a jump from a moving train would.
  if (ridden && p.rigidbody)
    if (auto* floorBody = ridden->entity().get<Rigidbody>())
      p.rigidbody->setVelocity(p.rigidbody->velocity() + Vec2{floorBody->velocity().x, 0});
  t.setParent(nullptr, true);
  // The carrier has done its work; a new ride makes a new one.
  if (parent->entity().name() == kCarrier) p.world().destroy(parent->entity());
}
