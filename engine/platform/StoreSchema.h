#pragma once
// The record classes a store accepts and the fields of each, with their types. Every class
// and field name a store puts into SQL or a URL comes from here, never from a record or a
// query; records and queries are checked against it before they are sent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

class StoreRecord;
class StoreQuery;

enum class StoreFieldType { String, Integer, Number, Boolean, Date };

struct StoreField {
  std::string name;
  StoreFieldType type = StoreFieldType::String;
  bool indexed = false;  ///< queries filter or order by it: the embedded store keeps an index
};

struct StoreClass {
  std::string name;
  std::vector<StoreField> fields;
  /// Indexes over several fields, for queries that filter by some and order by the last.
  std::vector<std::vector<std::string>> compoundIndexes = {};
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
  /// no field takes a record's own names, and compound indexes name fields of the class;
  /// anything else throws std::invalid_argument.
  StoreSchema& add(StoreClass cls);

  /// The class of that name, or nullptr.
  const StoreClass* find(std::string_view className) const;
  const std::vector<StoreClass>& classes() const { return classes_; }

  /// Why the store cannot take this record (unknown class or field, a value of the wrong type,
  /// an increment of a field that is not an integer, a malformed id), or nullopt.
  std::optional<std::string> check(const StoreRecord& record) const;
  /// Why the store cannot run this query, or nullopt.
  std::optional<std::string> check(const StoreQuery& query) const;

  /// Whether `name` may name a class or field.
  static bool isName(std::string_view name);
  /// Whether `id` has the form of a record id (1 to 32 letters and digits).
  static bool isObjectId(std::string_view id);
  static const char* typeName(StoreFieldType type);

 private:
  std::vector<StoreClass> classes_;
};

}  // namespace zop
