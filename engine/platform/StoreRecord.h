#pragma once
// One record of the object store: its class, its id and times once stored, and its fields.
// A record keeps which fields were set and which counters were stepped since it was loaded or
// saved, so saving a found record sends only those, and counters change atomically on the
// store (never by writing back a value read earlier).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/StoreDate.h"

namespace zop {

using StoreValue = std::variant<std::string, std::int64_t, double, bool, StoreDate>;

/// Takes any value a field can hold in its plain C++ form, so `set("star", 0)` and
/// `set("CID", "x")` mean what they say (no literal turning into a bool).
struct StoreArg {
  StoreValue value;
  StoreArg(StoreValue v) : value(std::move(v)) {}
  StoreArg(const char* text) : value(std::string(text)) {}
  StoreArg(std::string_view text) : value(std::string(text)) {}
  StoreArg(const std::string& text) : value(text) {}
  StoreArg(std::string&& text) : value(std::move(text)) {}
  StoreArg(int n) : value(std::int64_t{n}) {}
  StoreArg(std::int64_t n) : value(n) {}
  StoreArg(float x) : value(double{x}) {}
  StoreArg(double x) : value(x) {}
  StoreArg(bool b) : value(b) {}
  StoreArg(StoreDate d) : value(d) {}
};

struct SaveResult;

class StoreRecord {
 public:
  using Fields = std::map<std::string, StoreValue, std::less<>>;
  using Increments = std::map<std::string, std::int64_t, std::less<>>;

  StoreRecord() = default;
  /// A new record of `className`, not stored yet.
  explicit StoreRecord(std::string className) : className_(std::move(className)) {}
  /// A record as a store holds it (for the stores themselves): nothing pending.
  static StoreRecord stored(std::string className, std::string objectId, std::optional<StoreDate> createdAt,
                            std::optional<StoreDate> updatedAt, Fields fields);

  const std::string& className() const { return className_; }
  /// The store's id: "" until the record has been saved once.
  const std::string& objectId() const { return objectId_; }
  bool isNew() const { return objectId_.empty(); }
  std::optional<StoreDate> createdAt() const { return createdAt_; }
  std::optional<StoreDate> updatedAt() const { return updatedAt_; }

  /// Sets a field (replacing any pending increment of it); sent by the next save.
  void set(std::string_view field, StoreArg value);
  /// Adds `amount` to an integer field on the store, atomically, at the next save. On a new
  /// record, or on a value set but not yet saved, it just changes the value to send.
  void increment(std::string_view field, std::int64_t amount = 1);

  bool has(std::string_view field) const { return fields_.find(field) != fields_.end(); }
  /// The field's value, or nullptr when it has none.
  const StoreValue* get(std::string_view field) const;
  /// Text of a string field, else `def`.
  std::string getString(std::string_view field, std::string_view def = {}) const;
  /// An integer field, else `def`.
  std::int64_t getInt(std::string_view field, std::int64_t def = 0) const;
  /// A number or integer field, else `def`.
  double getNumber(std::string_view field, double def = 0) const;
  bool getBool(std::string_view field, bool def = false) const;
  std::optional<StoreDate> getDate(std::string_view field) const;

  const Fields& fields() const { return fields_; }
  /// Fields set since the record was loaded or last saved.
  const std::set<std::string, std::less<>>& changed() const { return changed_; }
  /// Counter steps waiting for the next save.
  const Increments& increments() const { return increments_; }
  /// Whether a save would send anything.
  bool hasChanges() const { return !changed_.empty() || !increments_.empty(); }

  /// Marks the next save as one request the store applies once: saving again with the same id
  /// (a retry after a lost answer) is refused with code 159 instead of applied twice.
  void setRequestId(std::string id) { requestId_ = std::move(id); }
  /// "" when the next save carries none.
  const std::string& requestId() const { return requestId_; }
  /// A fresh request id: 32 random lowercase hex digits.
  static std::string newRequestId();

  /// Takes a successful save's outcome: the id and times, the counters' new values; nothing is
  /// pending afterwards, the request id included. A failed save changes nothing, so the record
  /// can be saved again, as the same request.
  void applySaved(const SaveResult& result);

 private:
  std::string className_;
  std::string objectId_;
  std::optional<StoreDate> createdAt_, updatedAt_;
  Fields fields_;
  std::set<std::string, std::less<>> changed_;
  Increments increments_;
  std::string requestId_;
};

}  // namespace zop
