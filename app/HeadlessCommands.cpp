/*
 * Keeps the table of extra commands by name; registering a name again replaces its command.
 */
#include "app/HeadlessCommands.h"

#include <map>

namespace zop {

namespace {
std::map<std::string, HeadlessCommand>& commands() {
  // Built on first use, so static initialisers elsewhere can register in whatever order they run.
  static std::map<std::string, HeadlessCommand> c;
  return c;
}
}  // namespace

bool registerHeadlessCommand(std::string name, HeadlessCommand command) {
  commands()[std::move(name)] = std::move(command);
  return true;
}

const HeadlessCommand* findHeadlessCommand(const std::string& name) {
  auto it = commands().find(name);
  return it == commands().end() ? nullptr : &it->second;
}

}  // namespace zop
