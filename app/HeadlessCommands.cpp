/*
 * Keeps the command table as a function-local static, built on first use, so other files' static
 * initialisers can register in any order; a repeated name overwrites the earlier entry.
 */
#include "app/HeadlessCommands.h"

#include <map>

namespace zop {

namespace {
std::map<std::string, HeadlessCommandEntry>& commands() {
  static std::map<std::string, HeadlessCommandEntry> c;
  return c;
}
}  // namespace

bool registerHeadlessCommand(std::string name, HeadlessCommand command, bool endsRun) {
  commands()[std::move(name)] = {std::move(command), endsRun};
  return true;
}

const HeadlessCommandEntry* findHeadlessCommand(const std::string& name) {
  auto it = commands().find(name);
  return it == commands().end() ? nullptr : &it->second;
}

}  // namespace zop
