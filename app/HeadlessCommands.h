#pragma once
// Extra headless commands contributed by subsystems (physics, rendering, ...). A command gets
// the host and the parsed line; it returns what to print (null: nothing) and throws
// std::runtime_error with the reason when the line is wrong.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace zop {

class GameHost;
using HeadlessCommand = std::function<nlohmann::json(GameHost&, const nlohmann::json&)>;

/// Adds a command under `name` (the value of "do"); returns true so it can initialise a static.
bool registerHeadlessCommand(std::string name, HeadlessCommand command);
/// The command registered under `name`, or nullptr.
const HeadlessCommand* findHeadlessCommand(const std::string& name);

}  // namespace zop
