/*
 * Lists the launcher's sub-commands and finds one by its exact, case-sensitive name. The table
 * holds pointers to objects owned by the command functions; an unknown name gives nullptr.
 */
#include <cstring>

#include "command.h"
#include "commands.h"

namespace launcher {

const std::vector<const Command*>& commandTable() {
  static const std::vector<const Command*> table = {
      &initCommand(),
      &runCommand(),
      &screenCommand(),
      &amigaListCommand(),
      &printCommand(),
      &amigaImageCommand(),
      &imageCommand(),
  };
  return table;
}

const Command* findCommand(const char* name) {
  for (const Command* c : commandTable())
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

}  // namespace launcher
