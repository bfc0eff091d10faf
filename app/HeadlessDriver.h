#pragma once
// Runs a script of JSON lines against a GameHost: inputs, steps, loads, reads. The contract is
// documented in docs/headless.md; tests use the same driver in-process.
#include <iosfwd>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace zop {

class GameHost;

class HeadlessDriver {
 public:
  HeadlessDriver(GameHost& host, std::ostream& out) : host_(host), out_(out) {}

  /// Runs every line; returns the exit status (0 at the end or on quit, 2 on an error).
  int run(std::istream& script);
  /// Runs one command; returns what it prints (null when it prints nothing). Throws
  /// std::runtime_error with the reason when the command is wrong.
  nlohmann::json execute(const nlohmann::json& command);
  bool quitRequested() const { return quit_; }
  /// The frames a "step" command asks for, within its range; throws std::runtime_error otherwise.
  static long long stepFrames(const nlohmann::json& command);

  static constexpr double kFrameTime = 1.0 / 60.0;

 private:
  GameHost& host_;
  std::ostream& out_;
  bool quit_ = false;
};

}  // namespace zop
