// pcside screen: the running machine's screen as a dump.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "machine_folder.h"
#include "pcside/dump.h"
#include "pcside/machine.h"

namespace launcher {
namespace {

// The machine file of the machine running from a folder, or "".
std::string runningMachineFile(const std::string& folder) {
  std::string text;
  if (!readWholeFile(runningMarker(folder), text)) {
    std::fprintf(stderr, "pcside screen: no machine is running from %s\n", folder.c_str());
    return "";
  }
  size_t nl = text.find('\n');
  long pid = nl == std::string::npos ? 0 : std::strtol(text.c_str() + nl + 1, nullptr, 10);
  // Only ESRCH proves the process gone: a launcher of another user answers EPERM and still counts
  // as running. A marker without a second line gives pid 0 and is treated like a dead one.
  if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
    std::fprintf(stderr, "pcside screen: the machine of %s is no longer running\n", folder.c_str());
    unlink(runningMarker(folder).c_str());
    return "";
  }
  // A newline was found if this point is reached, since without one pid would be 0.
  return text.substr(0, nl);
}

int screen(const Invocation& inv) {
  std::string machineFile;
  const char* inherited = std::getenv("PCSIDE_MACHINE");
  // An explicit -m beats the environment; PCSIDE_MACHINE already names a machine file, so no
  // marker is looked up for it.
  if (!inv.has("machine") && inherited) {
    machineFile = inherited;
  } else {
    bool isDefault = false;
    machineFile = runningMachineFile(machineFolderOf(inv, isDefault));
    // The reason is already on stderr, from runningMachineFile.
    if (machineFile.empty()) return kExitFailed;
  }
  if (!pcside::attachMachine(machineFile)) {
    std::fprintf(stderr, "pcside screen: %s is not a running machine\n", machineFile.c_str());
    return kExitFailed;
  }
  // The dump is formatted while the machine is attached, into a string of its own.
  std::string dump = pcside::formatScreenDump();
  std::fwrite(dump.data(), 1, dump.size(), stdout);
  pcside::detachMachine();
  return 0;
}

}  // namespace

const Command& screenCommand() {
  // Built on the first call; later calls return the same object, so the reference stays valid.
  static const Command c{"screen", "", "print the screen of a running machine as a dump",
                         "Without -m, the machine of $PCSIDE_MACHINE (inside a running machine) or the\n"
                         "one running from the default machine folder.\n",
                         {kMachineOption}, 0, 0, false, screen};
  return c;
}

}  // namespace launcher
