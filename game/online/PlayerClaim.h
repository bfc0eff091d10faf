#pragma once
// The player ID belongs to the installation that claims it first on a server. The game claims
// its ID once per run, before the first write that carries it (an upload, a ranking send, a
// counter step). When the server says the ID is another installation's, the game heals: it
// makes a new ID of the same form, keeps it, tells the player in one line, claims that one, and
// the write goes on under it. So a stored player ID can be replaced, but only this way.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/CallbackGuard.h"
#include "engine/platform/Clock.h"
#include "engine/platform/StoreResult.h"
#include "game/online/OnlineSchema.h"

namespace zop {
class World;
}

namespace zop::online {

/// How getting the claim went: the player ID to write under, or why there is none.
struct ClaimOutcome {
  std::optional<StoreError> error;
  std::string playerId;
  bool ok() const { return !error; }
};
using ClaimDone = std::function<void(const ClaimOutcome&)>;

/// Whether the store refused a claim or a write because the player ID is another installation's.
inline bool claimedElsewhere(const StoreError& e) { return e.kind == StoreErrorKind::Refused && e.code == kIdClaimed; }

/// The line the player reads when the ID had to be replaced ("%s": the new ID).
std::string healedNotice(const std::string& newId);

/// Calls `done` with the claimed player ID: at once when this run has claimed it, else once the
/// store answers (a clash healed on the way). Calls made while a claim is under way wait for it.
void withClaim(World& world, ClaimDone done, const CallbackGuard* guard = nullptr);
/// A write under `refusedId` was answered "another installation's ID": heal (unless the ID has
/// changed since, then only claim the current one) and call `done` as withClaim does.
void reclaim(World& world, const std::string& refusedId, ClaimDone done, const CallbackGuard* guard = nullptr);

/// The server does not know this run's claim (its data was reset): claim the ID again.
void claimAgain(World& world, ClaimDone done, const CallbackGuard* guard = nullptr);

/// A new player ID in the 0000-0000-0000 form: the clock's first group (year and minute), then
/// eight random digits.
std::string freshPlayerId(const LocalTime& now);

}  // namespace zop::online
