// pcside init DIR: a ready machine folder.
#include <cstdio>

#include "commands.h"
#include "machine_folder.h"
#include "typed_command.h"

namespace launcher {
namespace {

// The single operand is certain to exist, since initCommand() sets both operand limits to 1. The
// work is makeMachineFolder's, the same function that ensureMachineFolder uses for a missing
// default folder.
int init(const Invocation& inv) {
  const std::string& folder = inv.operands[0];
  std::string err = makeMachineFolder(folder);
  if (!err.empty()) {
    std::fprintf(stderr, "pcside init: %s\n", err.c_str());
    return kExitFailed;
  }
  std::printf("A ready machine is in %s. Start it with: %s run -m %s\n", folder.c_str(),
              typedLauncherName().c_str(), shellWord(folder).c_str());
  return 0;
}

}  // namespace

const Command& initCommand() {
  // The option list is empty, so -m is refused here: the folder comes as an operand.
  static const Command c{
      "init", "DIR", "make a ready machine folder in DIR",
      "DIR gets machine.ini, drive C: with the shell and its programs, floppy\n"
      "drives A: and B:, a RAM drive H:, the Amiga side and a printer file.\n"
      "An existing machine.ini is never overwritten.\n",
      {}, 1, 1, false, init};
  return c;
}

}  // namespace launcher
