// pcside amiga-list VOLUME:DIR: what the Amiga side writes to RAM:PCDLIST.BBD.
#include <unistd.h>

#include <cstdio>

#include "commands.h"
#include "machine_folder.h"
#include "outside/amiga/list_writer.h"
#include "pcside/boot.h"
#include "pcside/machine.h"

namespace launcher {
namespace {

// Boots a machine only for the time of the listing. The list goes to the RAM: volume of the
// machine's Amiga side, not to standard output, which gets one line of confirmation.
int amigaList(const Invocation& inv) {
  const std::string& directory = inv.operands[0];
  bool isDefault = false;
  std::string folder = machineFolderOf(inv, isDefault);
  if (!ensureMachineFolder(folder, isDefault)) return kExitFailed;
  std::string machineFile = pcside::newMachineFilePath();
  std::string err = pcside::bootMachine(folder, machineFile);
  // err keeps the first failure: the list is written only if the boot succeeded. Detaching and
  // removing the machine file come before err is examined, so they happen on success and failure
  // alike.
  if (err.empty()) err = amiga::writeDirectoryList(directory);
  pcside::detachMachine();
  unlink(machineFile.c_str());
  if (!err.empty()) {
    std::fprintf(stderr, "pcside amiga-list: %s\n", err.c_str());
    return kExitFailed;
  }
  std::printf("RAM:PCDLIST.BBD written for %s\n", directory.c_str());
  return 0;
}

}  // namespace

const Command& amigaListCommand() {
  // Exactly one operand is accepted, so operands[0] above exists.
  static const Command c{"amiga-list", "VOLUME:DIR", "write the Amiga directory list RAM:PCDLIST.BBD",
                         "Lists VOLUME:DIR of the machine's Amiga side into RAM:PCDLIST.BBD, as the\n"
                         "Amiga-side program does before SKELVOR starts.\n",
                         {kMachineOption}, 1, 1, false, amigaList};
  return c;
}

}  // namespace launcher
