#pragma once
// Class-wide values the game keeps in statics, registered by "Class.field" name with the value
// they had at program start, so every test and every headless run starts from the same state.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace zop {

class Statics {
 public:
  static Statics& instance();

  template <class T>
  bool add(std::string name, T* value) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double> || std::is_same_v<T, std::string>,
                  "statics are bool, int, float, double or string");
    T initial = *value;
    Entry e;
    e.reset = [value, initial] { *value = initial; };
    e.get = [value] { return nlohmann::json(*value); };
    e.set = [value](const nlohmann::json& j) {
      if constexpr (std::is_same_v<T, bool>) { if (!j.is_boolean()) return false; }
      else if constexpr (std::is_same_v<T, std::string>) { if (!j.is_string()) return false; }
      else if constexpr (std::is_integral_v<T>) {
        if (!wholeIn(j, INT32_MIN, INT32_MAX)) return false;
      } else {
        // A number the type cannot hold would be kept as infinity.
        if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<T>::max())) return false;
      }
      *value = j.get<T>();
      return true;
    };
    entries_[std::move(name)] = std::move(e);
    return true;
  }


  /// Puts every registered static back to its start value.
  void resetAll();
  bool has(std::string_view name) const;
  /// The value as JSON, or null when no static has that name.
  nlohmann::json get(std::string_view name) const;
  /// Sets the value; false when there is no such static or the value's type does not fit.
  bool set(std::string_view name, const nlohmann::json& value);

 private:
  struct Entry {
    std::function<void()> reset;
    std::function<nlohmann::json()> get;
    std::function<bool(const nlohmann::json&)> set;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace zop

/// Registers Class::field as "Class.field". Use once, in the class's .cpp, after its definition.
#define ZOP_STATIC(CLASS, FIELD)                                                                \
  namespace {                                                                                  \
  [[maybe_unused]] const bool ZOP_STATIC_CAT(zopStatic_, __LINE__) =                           \
      ::zop::Statics::instance().add(#CLASS "." #FIELD, &CLASS::FIELD);                        \
  }
#define ZOP_STATIC_CAT_(a, b) a##b
#define ZOP_STATIC_CAT(a, b) ZOP_STATIC_CAT_(a, b)
