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

  /// Reads the answer to saving `sent` (a create when it is new, else an update).
  static SaveResult readSave(const StoreRecord& sent, const HttpAnswer& answer);
  /// Reads the answer to a query on `cls`.
  static QueryResult readQuery(const StoreClass& cls, const HttpAnswer& answer);
  /// The error of an answer that is not a success (no answer, or a status outside 2xx).
  static StoreError failure(const HttpAnswer& answer);
};

}  // namespace zop
