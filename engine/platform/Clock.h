#pragma once
// The wall clock (local date and time) as the game reads it: the system's, or one that starts at
// a given moment and advances with game time, so tests and replays are exact.
#include <optional>
#include <string>
#include <string_view>

namespace zop {

class Time;

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalTime&) const = default;
};

/// Parses "YYYY-MM-DDTHH:MM:SS"; nullopt when it is not a real date and time.
std::optional<LocalTime> parseLocalTime(std::string_view text);
/// "YYYY-MM-DDTHH:MM:SS".
std::string formatLocalTime(const LocalTime& t);
/// `t` moved on by whole seconds (calendar-correct, leap years included).
LocalTime addSeconds(const LocalTime& t, long long seconds);

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalTime now() const = 0;
};

/// The machine's local time.
class SystemClock final : public WallClock {
 public:
  LocalTime now() const override;
};

/// Starts at `start` and advances with the game time of `time`.
class GameTimeClock final : public WallClock {
 public:
  GameTimeClock(LocalTime start, const Time& time) : start_(start), time_(time) {}
  LocalTime now() const override;

 private:
  LocalTime start_;
  const Time& time_;
};

}  // namespace zop
