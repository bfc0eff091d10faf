#pragma once
// The headless commands, the runner's own and those contributed by subsystems (physics,
// rendering, ...), in one table fixed at start-up. A command gets the host and the parsed line;
// it returns what to print (null: nothing) and throws std::runtime_error with the reason when
// the line is wrong.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace zop {

class GameHost;
using HeadlessCommand = std::function<nlohmann::json(GameHost&, const nlohmann::json&)>;

struct HeadlessCommandEntry {
  HeadlessCommand run;
  /// The script stops after this command ("quit").
  bool endsRun = false;
};

/// Adds a command under `name` (the value of "do"); returns true so it can initialise a static.
bool registerHeadlessCommand(std::string name, HeadlessCommand command, bool endsRun = false);
/// The command registered under `name`, or nullptr.
const HeadlessCommandEntry* findHeadlessCommand(const std::string& name);

}  // namespace zop
