/*
 * Reads a script line by line, parses each line as JSON, finds the command named by "do" in the
 * table and writes its result as one line of JSON. Commands signal errors by throwing; the loop
 * turns the first one into an error line and stops.
 */
#include "app/HeadlessDriver.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/GameHost.h"
#include "app/HeadlessArgs.h"
#include "app/HeadlessCommands.h"

namespace zop {

namespace {

using nlohmann::json;

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

json HeadlessDriver::execute(const json& c) {
  if (!c.is_object()) throw CommandError("a command must be a JSON object");
  const std::string op = headless::text(c, "do");
  const HeadlessCommandEntry* command = findHeadlessCommand(op);
  if (!command) throw CommandError("unknown command \"" + op + "\"");
  json out = command->run(host_, c);
  if (command->endsRun) quit_ = true;
  return out;
}

long long HeadlessDriver::stepFrames(const json& c) {
  if (c.contains("frames")) return headless::whole(c, "frames", 0, headless::kMaxStepFrames);
  double s = headless::number(c, "seconds", 0, headless::kMaxStepSeconds);
  // The 1e-6 absorbs rounding before the round-up: 0.05 s stays 3 frames even if the division
  // lands just above 3, while 0.051 s (3.06) gives 4.
  return static_cast<long long>(std::ceil(s / kFrameTime - 1e-6));
}

int HeadlessDriver::run(std::istream& script) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      json cmd;
      try {
        cmd = json::parse(line);
      } catch (const json::exception&) {
        throw CommandError("not a JSON line");
      }
      json out = execute(cmd);
      // A command can return normally although the host has failed, so this comes before the
      // printing and the failure replaces the result.
      if (!host_.failure().empty()) throw CommandError(host_.failure());
      if (!out.is_null()) out_ << out.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    } catch (const std::exception& e) {
      out_ << json{{"error", "line " + std::to_string(number) + ": " + e.what()}}.dump(-1, ' ', false,
                                                                             json::error_handler_t::replace)
           << '\n' << std::flush;
      return 2;
    }
    if (quit_) return 0;
  }
  host_.shutdown();
  return 0;
}

}  // namespace zop
