#pragma once
// Where an ObjectStore's operations really run: an embedded database or a server. A backend is
// called on the store's worker thread only, one operation at a time, with records and queries
// its schema has already accepted; it never throws.
#include <string>

#include "engine/platform/StoreQuery.h"
#include "engine/platform/StoreResult.h"
#include "engine/platform/StoreSchema.h"

namespace zop {

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  /// The classes it keeps. Fixed from construction on, so any thread may read it.
  virtual const StoreSchema& schema() const = 0;
  /// What it is, for the log (no secret in it).
  virtual std::string describe() const = 0;
  /// Creates the record (new) or updates its changed fields and counters (found).
  /// `ownerSecret` proves this installation made the record ("" when the backend wants none).
  virtual SaveResult save(const StoreRecord& record, const std::string& ownerSecret) = 0;
  /// Whether saves need the installation's owner secret (a server shared by many players does).
  virtual bool wantsOwnerSecret() const { return false; }
  virtual QueryResult query(const StoreQuery& query) = 0;
  /// Claims `playerId` for the installation holding `ownerSecret`, so records under that ID
  /// are its alone: ok when it now holds the claim (or already did). A store that serves one
  /// installation has nothing to claim.
  virtual ClaimResult claim(const std::string& playerId, const std::string& ownerSecret) {
    (void)playerId;
    (void)ownerSecret;
    return {};
  }
  /// Makes the operation under way end soon, with an error, and later ones fail at once: the
  /// game is quitting. Called from another thread than the operations.
  virtual void abort() {}
};

}  // namespace zop
