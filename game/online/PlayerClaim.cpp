#include "game/online/PlayerClaim.h"

#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/ui/Interface.h"
#include "game/frame/SaveKeys.h"
#include "game/online/IDmaker.h"
#include "game/online/OnlineSchema.h"

namespace zop::online {

namespace {

// Clashes healed in a row before the game gives up for this try: a server answering "taken" to
// every new ID is not one the game can fix.
constexpr int kHealsPerClaim = 3;

struct Waiter {
  ClaimDone done;
  std::weak_ptr<const CallbackGuard::State> guard;
  bool guarded = false;
};

// One run's claim. The two flags go back to their start with every run of the game (tests and
// headless runs start many in one process); the waiters only count while `claiming` is set.
std::string claimedId;
bool claiming = false;
std::vector<Waiter> waiters;
const bool registered = Statics::instance().add("PlayerClaim.claimedId", &claimedId) &&
                        Statics::instance().add("PlayerClaim.claiming", &claiming);

void finish(const ClaimOutcome& outcome) {
  claiming = false;
  std::vector<Waiter> ready;
  ready.swap(waiters);
  for (Waiter& w : ready)
    if (!w.guarded || CallbackGuard::wants(w.guard)) w.done(outcome);
}

void wait(ClaimDone done, const CallbackGuard* guard) {
  if (!claiming) waiters.clear();  // left by a run that ended before its answer came
  Waiter w{std::move(done), {}, guard != nullptr};
  if (guard) w.guard = guard->handle();
  waiters.push_back(std::move(w));
}

LocalTime now(World& world) {
  const WallClock* clock = world.services().clock;
  return clock ? clock->now() : LocalTime{};
}

void keepId(World& world, const std::string& id) {
  PreferenceStore& prefs = world.prefs();
  savekeys::setPlayerId(prefs, id);
  // Every later write goes out under this ID: it must survive a crash.
  if (!prefs.flush() && !prefs.savingOff()) log("Online: the new player ID could not be saved yet");
}

// A new ID for this installation, kept, and the player told.
std::string heal(World& world) {
  const std::string id = freshPlayerId(now(world));
  keepId(world, id);
  log("Online: the player ID was another installation's on this server; a new one was made");
  if (Interface* ui = world.services().ui) ui->notice(healedNotice(id), 8.0);
  return id;
}

void claim(World& world, std::string id, int healsLeft) {
  ObjectStore* store = world.services().store;
  if (!store) {
    finish({StoreError{StoreErrorKind::Network, "no store"}, {}});
    return;
  }
  claiming = true;
  // The World outlives every answer of its store, so the callback needs no guard of its own.
  store->claim(id, [&world, id, healsLeft](const ClaimResult& r) {
    if (r.ok()) {
      claimedId = id;
      finish({std::nullopt, id});
      return;
    }
    if (claimedElsewhere(*r.error) && healsLeft > 0) {
      claim(world, heal(world), healsLeft - 1);
      return;
    }
    logParts("Online: the player ID could not be claimed: ", storeErrorKindName(r.error->kind), " ", r.error->code);
    finish({r.error, id});
  });
}

void start(World& world, int healsLeft) {
  std::string id = savekeys::playerId(world.prefs());
  if (id == savekeys::kNoPlayerId) {
    // No ID made yet (its screen did not run): make it by the usual rule, nothing to tell.
    id = IDmaker::idFor(now(world));
    keepId(world, id);
  } else if (!fits(kRankingClass, kPlayerId, id)) {
    // A stored ID no server takes (edited by hand, damaged) cannot be claimed either.
    id = heal(world);
  }
  claim(world, std::move(id), healsLeft);
}

}  // namespace

std::string healedNotice(const std::string& newId) {
  return "IDが ほかの人と かさなったので あたらしい ID " + newId + " に しました";
}

void withClaim(World& world, ClaimDone done, const CallbackGuard* guard) {
  static_cast<void>(registered);
  const std::string id = savekeys::playerId(world.prefs());
  if (!claiming && !claimedId.empty() && claimedId == id) {
    done({std::nullopt, id});
    return;
  }
  const bool under = claiming;
  wait(std::move(done), guard);
  if (!under) start(world, kHealsPerClaim);
}

void reclaim(World& world, const std::string& refusedId, ClaimDone done, const CallbackGuard* guard) {
  if (claiming) {
    wait(std::move(done), guard);
    return;
  }
  if (savekeys::playerId(world.prefs()) == refusedId) {
    // The server said it at the write itself: the ID is taken, no need to ask again.
    claimedId.clear();
    heal(world);
  }
  withClaim(world, std::move(done), guard);
}

void claimAgain(World& world, ClaimDone done, const CallbackGuard* guard) {
  if (!claiming) claimedId.clear();
  withClaim(world, std::move(done), guard);
}

std::string freshPlayerId(const LocalTime& t) {
  // The clock alone gave the clash: anyone can work out the IDs of a whole hour, and two
  // installations healing in the same second would clash again. Random digits make the new ID
  // neither guessable nor shared; the first group keeps the usual year-and-minute form.
  int a = (t.minute * 100 + t.year * 2 - 2100) % 10000;
  if (a < 0) a += 10000;
  std::random_device entropy;
  std::uniform_int_distribution<int> digit(0, 9);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-", a);
  std::string id = buf;
  for (int i = 0; i < 8; ++i) {
    if (i == 4) id += '-';
    id += static_cast<char>('0' + digit(entropy));
  }
  return id;
}

}  // namespace zop::online
