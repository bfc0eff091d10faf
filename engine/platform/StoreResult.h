#pragma once
// What an object store operation comes back with: records or an outcome, or an error.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/StoreRecord.h"

namespace zop {

enum class StoreErrorKind {
  BadRequest,  ///< what the game should never send: an unknown class or field, a value of the wrong type
  Refused,     ///< the store understood and said no: a value out of bounds, a query not allowed, a rule
  NotFound,    ///< the record to update is not on the store
  Network,     ///< no answer: no connection, refused, timed out
  Server,      ///< the server failed, is busy, or answered an error it did not explain
  BadAnswer,   ///< the answer could not be read
  Storage,     ///< the embedded database cannot be opened, read or written
};

struct StoreError {
  StoreErrorKind kind = StoreErrorKind::Storage;
  std::string message;  ///< for the log; never holds a key, a secret or a record's values
  int code = 0;         ///< the server's error code, or the embedded store's same one; 0 for none
};

/// Error codes both stores give (the server's own numbers).
namespace storeCode {
inline constexpr int kObjectNotFound = 101;
inline constexpr int kInvalidQuery = 102;
inline constexpr int kOperationForbidden = 119;
inline constexpr int kDuplicateValue = 137;
inline constexpr int kValidation = 142;
inline constexpr int kRequestLimit = 155;
inline constexpr int kDuplicateRequest = 159;
}  // namespace storeCode

/// The name of a kind, for messages ("network", "storage", ...).
const char* storeErrorKindName(StoreErrorKind kind);

struct QueryResult {
  std::optional<StoreError> error;
  std::vector<StoreRecord> records;  ///< in the query's order; empty on an error
  bool ok() const { return !error; }
};

struct SaveResult {
  std::optional<StoreError> error;
  bool created = false;   ///< a new record was made
  std::string objectId;   ///< the record's id on the store
  StoreDate createdAt;    ///< set when created
  StoreDate updatedAt;
  StoreRecord::Fields counters;  ///< the new values of the incremented fields
  bool ok() const { return !error; }
};

struct ClaimResult {
  std::optional<StoreError> error;
  bool ok() const { return !error; }
};

}  // namespace zop
