/*
 * Converts between fixed-width text, calendar fields and seconds, and gives the two clocks their
 * readings. Parsing checks layout, digits and ranges before it returns a value. The arithmetic
 * goes through a count of seconds, so carries cross days, months and years. The game-time clock
 * uses that arithmetic from its start at each reading, so no rounding builds up between calls.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace zop {

namespace chr = std::chrono;

std::optional<LocalTime> parseLocalTime(std::string_view text) {
  // The size test comes first, so the fixed indexes here and in num stay within the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  auto num = [&](size_t at, size_t len, int& out) {
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  LocalTime t;
  if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) ||
      !num(14, 2, t.minute) || !num(17, 2, t.second))
    return std::nullopt;
  chr::year_month_day ymd{chr::year(t.year), chr::month(static_cast<unsigned>(t.month)),
                          chr::day(static_cast<unsigned>(t.day))};
  // ok() knows the month lengths: 2023-02-29 fails, 2024-02-29 passes.
  if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

std::string formatLocalTime(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

LocalTime addSeconds(const LocalTime& t, long long seconds) {
  chr::sys_days day{chr::year_month_day{chr::year(t.year), chr::month(static_cast<unsigned>(t.month)),
                                         chr::day(static_cast<unsigned>(t.day))}};
  chr::sys_seconds at = chr::time_point_cast<chr::seconds>(day) + chr::hours(t.hour) + chr::minutes(t.minute) +
                        chr::seconds(t.second) + chr::seconds(seconds);
  // floor goes to the earlier day even for negative steps: 00:00:10 moved by -20 seconds gives the
  // previous day at 23:59:50.
  auto days = chr::floor<chr::days>(at);
  chr::year_month_day ymd{days};
  chr::hh_mm_ss hms{at - days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

LocalTime SystemClock::now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime GameTimeClock::now() const {
  // The small addition makes a sum that falls just short, such as 2.9999999999, count as 3 seconds
  // rather than 2.
  return addSeconds(start_, static_cast<long long>(std::floor(time_.unscaledTime() + 1e-9)));
}

}  // namespace zop
