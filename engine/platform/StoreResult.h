#pragma once
// What an object store operation comes back with: records or an outcome, or an error.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/StoreRecord.h"

namespace zop {

enum class StoreErrorKind {
  BadRequest,  ///< unknown class or field, a value of the wrong type, a bad limit
  NotFound,    ///< the record to update is not on the store
  Network,     ///< no answer: no connection, refused, timed out
  Server,      ///< the server answered with an error status
  BadAnswer,   ///< the answer could not be read
  Storage,     ///< the embedded database cannot be opened, read or written
};

struct StoreError {
  StoreErrorKind kind = StoreErrorKind::Storage;
  std::string message;  ///< for the log; never holds a key or secret
};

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

}  // namespace zop
