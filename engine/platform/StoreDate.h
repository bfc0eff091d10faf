#pragma once
// The object store's date: a moment in UTC to the millisecond. Date fields, and every record's
// creation and update times, are kept and exchanged in this form.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zop {

struct StoreDate {
  std::int64_t millis = 0;  ///< since 1970-01-01T00:00:00Z

  auto operator<=>(const StoreDate&) const = default;

  /// The moment of a calendar date and time read as UTC; nullopt when it is not a real one
  /// (years 1 to 9999).
  static std::optional<StoreDate> fromCivil(int year, int month, int day, int hour, int minute,
                                            int second, int millis = 0);
  /// Now, by the system clock.
  static StoreDate now();
  /// Reads "YYYY-MM-DDTHH:MM:SS[.fff]Z"; nullopt for anything else (offsets included).
  static std::optional<StoreDate> parseIso(std::string_view text);
  /// "YYYY-MM-DDTHH:MM:SS.mmmZ".
  std::string iso() const;
};

}  // namespace zop
