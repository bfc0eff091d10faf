#pragma once
// The record classes a store accepts and the fields of each, with their types and bounds, and
// the queries each class allows. Every class and field name a store puts into SQL or a URL
// comes from here, never from a record or a query; records and queries are checked against it
// before they are sent, so both stores refuse the same things, and values read back that break
// a field's bounds are left out of the record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/StoreRecord.h"
#include "engine/platform/StoreResult.h"

namespace zop {

class StoreRecord;
class StoreQuery;

enum class StoreFieldType { String, Integer, Number, Boolean, Date };

/// A counter each installation turns on (+1) and off (-1) per record, as a server keeps it per
/// player; a step that changes nothing is refused with the code given.
struct StoreToggle {
  int onAgainCode = 0;   ///< +1 while on
  int offAgainCode = 0;  ///< -1 while off
};

/// A counter whose +1 steps count at most once per record in `seconds`; a step inside that time
/// succeeds without counting, unless the same save also steps the field `exemptWith`.
struct StoreRateLimit {
  int seconds = 0;
  std::string exemptWith;
};

struct StoreField {
  std::string name;
  StoreFieldType type = StoreFieldType::String;
  bool indexed = false;  ///< queries filter or order by it: the embedded store keeps an index

  // Text: at most `maxLength` code points (0: no bound); `noControl` refuses U+0000 to U+001F
  // and U+007F; `charset`, when given, is every byte a text may hold; `accepts`, when given,
  // must take the text.
  int maxLength = 0;
  bool noControl = false;
  std::string charset = {};
  std::function<bool(std::string_view)> accepts = {};
  // Numbers (inclusive); `steps` are the amounts an increment may add (empty: any). A counter
  // never leaves its range: a step that would is refused. Dates are always years 1 to 9999.
  std::optional<double> min = {}, max = {};
  std::vector<std::int64_t> steps = {};
  /// No two records of the class hold the same value (the embedded store keeps a unique index).
  bool unique = false;
  /// A new record must set it.
  bool required = false;
  /// A step up of this counter comes only with a step up of that one in the same save.
  std::string stepsWith = {};
  std::optional<StoreToggle> toggle = {};
  std::optional<StoreRateLimit> rateLimit = {};
};

/// What queries of a class may do: filter (by equality) and order only by the fields named,
/// at most `maxLimit` records, skipping at most `maxSkip`.
struct StoreQueryRules {
  std::vector<std::string> filterable;
  std::vector<std::string> orderable;
  int maxLimit = 50;
  int maxSkip = 10000;
};

struct StoreClass {
  std::string name;
  std::vector<StoreField> fields;
  /// Indexes over several fields, for queries that filter by some and order by the last.
  std::vector<std::vector<std::string>> compoundIndexes = {};
  /// Without rules, queries may use any field, up to StoreQuery::kMaxLimit records.
  std::optional<StoreQueryRules> queries = {};
  /// When given, must take every record saved with changes (rules between fields).
  std::function<bool(const StoreRecord&)> accepts = {};
  /// The field of that name, or nullptr.
  const StoreField* field(std::string_view name) const;
};

class StoreSchema {
 public:
  /// Names every record has besides its fields: its id and its creation and update times.
  static constexpr std::string_view kObjectId = "objectId";
  static constexpr std::string_view kCreatedAt = "createdAt";
  static constexpr std::string_view kUpdatedAt = "updatedAt";

  /// Adds a class. Names are a letter followed by letters, digits or '_' (at most 64), unique,
  /// no field takes a record's own names, and compound indexes, query rules and rate limits
  /// name fields of the class; anything else throws std::invalid_argument.
  StoreSchema& add(StoreClass cls);

  /// The class of that name, or nullptr.
  const StoreClass* find(std::string_view className) const;
  const std::vector<StoreClass>& classes() const { return classes_; }

  /// Why the store cannot take this record, or nullopt: BadRequest for what the game should
  /// never send (an unknown class or field, a value of the wrong type, an increment of a field
  /// that is not an integer, a malformed id), Refused with code 142 for a value out of bounds
  /// or a step not allowed.
  std::optional<StoreError> check(const StoreRecord& record) const;
  /// Why the store cannot run this query, or nullopt: BadRequest for unknown names and values
  /// of the wrong type, Refused with code 102 for what the class's query rules do not allow.
  std::optional<StoreError> check(const StoreQuery& query) const;

  /// Whether a value read back from a store is one the field can hold: its type, within its
  /// bounds. Stores leave out the values that are not.
  static bool holds(const StoreField& field, const StoreValue& value);
  /// Whether `id` has the form of a request id (16 to 64 of 0-9, a-f and '-').
  static bool isRequestId(std::string_view id);

  /// Whether `name` may name a class or field.
  static bool isName(std::string_view name);
  /// Whether `id` has the form of a record id (1 to 32 letters and digits).
  static bool isObjectId(std::string_view id);
  static const char* typeName(StoreFieldType type);

 private:
  std::vector<StoreClass> classes_;
};

}  // namespace zop
