#pragma once
// A query on one class of the object store: equality filters, at most one descending order,
// a limit and a number of records to skip. Without an order, records come in the store's own
// order; records with equal sort values too.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/StoreRecord.h"

namespace zop {

class StoreQuery {
 public:
  /// Records a query returns when it sets no limit: the most a shared server gives at once.
  static constexpr int kDefaultLimit = 50;
  /// The most records one query may ask for.
  static constexpr int kMaxLimit = 1000;

  explicit StoreQuery(std::string className) : className_(std::move(className)) {}

  /// Only records whose `field` equals `value` (every filter must hold).
  StoreQuery& equalTo(std::string field, StoreArg value) {
    filters_.emplace_back(std::move(field), std::move(value.value));
    return *this;
  }
  /// Highest values of `field` first; replaces an earlier order.
  StoreQuery& orderDescending(std::string field) {
    order_ = std::move(field);
    return *this;
  }
  /// At most `n` records (0 to kMaxLimit).
  StoreQuery& limit(int n) {
    limit_ = n;
    return *this;
  }
  /// Leaves out the first `n` records of the order.
  StoreQuery& skip(int n) {
    skip_ = n;
    return *this;
  }

  const std::string& className() const { return className_; }
  const std::vector<std::pair<std::string, StoreValue>>& filters() const { return filters_; }
  /// The descending order's field, "" for none.
  const std::string& order() const { return order_; }
  /// The limit asked for, or kDefaultLimit.
  int limit() const { return limit_.value_or(kDefaultLimit); }
  bool hasLimit() const { return limit_.has_value(); }
  int skip() const { return skip_; }

 private:
  std::string className_;
  std::vector<std::pair<std::string, StoreValue>> filters_;
  std::string order_;
  std::optional<int> limit_;
  int skip_ = 0;
};

}  // namespace zop
