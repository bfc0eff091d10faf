#pragma once
// The Parse REST protocol's JSON, both ways: request bodies from records and queries, and
// records, ids and errors from the server's answers. An answer that is not what the protocol
// promises (not JSON, a field of the wrong type, a missing id) becomes a BadAnswer error.
#include <string>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/StoreQuery.h"
#include "engine/platform/StoreResult.h"
#include "engine/platform/StoreSchema.h"

namespace zop {

class ParseCodec final {
 public:
  /// The body of a create or update: the changed fields, and {"__op":"Increment"} per counter.
  static std::string saveBody(const StoreRecord& record);
  /// The body of a query sent as POST with "_method":"GET": where, order "-field", limit, skip.
  static std::string queryBody(const StoreQuery& query);

  /// Reads the answer to saving `sent` of `cls` (a create when it is new, else an update).
  static SaveResult readSave(const StoreClass& cls, const StoreRecord& sent, const HttpAnswer& answer);
  /// Reads the answer to a query on `cls`. A value outside its field's bounds is left out of
  /// its record; a value of another type makes the answer a BadAnswer.
  static QueryResult readQuery(const StoreClass& cls, const HttpAnswer& answer);
  /// Reads the answer to a cloud function: success, or the error.
  static ClaimResult readClaim(const HttpAnswer& answer);
  /// The error of an answer that is not a success: Network for no answer, Refused (with the
  /// server's code) for a 4xx that carries one, NotFound for 404 or code 101, Server for the
  /// rest (5xx, 429, an error without a code).
  static StoreError failure(const HttpAnswer& answer);
};

}  // namespace zop
