#pragma once
// Plain-text diagnostic lines. Every line goes to stderr and to the observers (the headless
// recorder, tests); nothing in the game reads them back.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace zop {

/// Writes one diagnostic line.
void log(std::string_view line);

/// Writes the parts, streamed one after another, as one line.
template <class... Parts>
void logParts(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  log(out.str());
}

/// Receives every line written after it is added; returns an id for removeLogObserver.
int addLogObserver(std::function<void(std::string_view)> observer);
void removeLogObserver(int id);

/// Turns the copy to stderr off or on (quiet tests, headless runs that print JSON on stdout).
void setLogToStderr(bool on);

}  // namespace zop
