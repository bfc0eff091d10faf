/*
 * Converts between calendar fields, ISO 8601 text in UTC and a count of milliseconds since 1970.
 * parseIso() only checks the shape of the text and leaves the ranges to fromCivil(), while iso()
 * goes the other way by splitting the count into whole days and the rest of a day.
 */
#include "engine/platform/StoreDate.h"

#include <chrono>
#include <cstdio>

namespace zop {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kMillisPerDay = 86'400'000;

// Checks its own bounds, so callers may pass any text. On failure `out` may hold a partial number.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// Floor division, so moments before 1970 fall on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<StoreDate> StoreDate::fromCivil(int year, int month, int day, int hour, int minute, int second,
                                              int millis) {
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millis < 0 || millis > 999)
    return std::nullopt;
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  // Refuses days the calendar lacks, such as 30 February, or 29 February outside a leap year.
  if (!ymd.ok()) return std::nullopt;
  const std::int64_t days = chr::sys_days{ymd}.time_since_epoch().count();
  // One minute, 2 seconds and 3 ms into 1 January 1970 gives 0 + 62 * 1000 + 3 = 62003.
  return StoreDate{days * kMillisPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + millis};
}

StoreDate StoreDate::now() {
  return StoreDate{chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count()};
}

std::optional<StoreDate> StoreDate::parseIso(std::string_view text) {
  int y, mo, d, h, mi, s;
  // The shortest accepted text, with no fraction, has 20 characters. The size test comes before
  // the first direct index, so text[4] to text[19] exist.
  if (!digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !digits(text, 5, 2, mo) ||
      text[7] != '-' || !digits(text, 8, 2, d) || text[10] != 'T' || !digits(text, 11, 2, h) ||
      text[13] != ':' || !digits(text, 14, 2, mi) || text[16] != ':' || !digits(text, 17, 2, s))
    return std::nullopt;
  size_t at = 19;
  int ms = 0;
  if (text[at] == '.') {
    // Up to milliseconds count; finer digits are cut, as the store keeps none.
    size_t n = 0;
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (n < 3) ms = ms * 10 + (text[at] - '0');
      ++n;
      ++at;
    }
    if (n == 0) return std::nullopt;
    // Pads a short fraction: ".5" reads as 5 and becomes 500, while ".1239" has already been cut
    // to 123.
    for (size_t k = n; k < 3; ++k) ms *= 10;
  }
  // The Z must be the last character. The length is compared first, so text[at] is not read past
  // the end.
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
  return fromCivil(y, mo, d, h, mi, s, ms);
}

std::string StoreDate::iso() const {
  // For millis = -1 this gives day -1 and 86399999 ms within it, printed as
  // 1969-12-31T23:59:59.999Z.
  const std::int64_t days = floorDiv(millis, kMillisPerDay);
  const std::int64_t inDay = millis - days * kMillisPerDay;
  const chr::year_month_day ymd{chr::sys_days{chr::days{days}}};
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
  return out;
}

}  // namespace zop
