/*
 * Ends the program cleanly when the shared machine file has been cut short, by two routes.
 * guardMachine arms a SIGBUS handler for a touch of the mapping that has already failed.
 * machineFileIntact asks the file itself, and a caller that gets false can go on to
 * endForDamagedMachine. The handler keeps to plain write and _exit, while the other ending
 * detaches the mapping first and can then use stdio.
 */
#include "pcside/machine_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "pcside/abrupt_end.h"
#include "pcside/machine.h"
#include "pcside/terminal/tty.h"

namespace pcside {
namespace {

constexpr char kDamaged[] = ": the machine file was cut short or damaged by a program of the run; ending\n";

void writeError(const char* text) {
  size_t n = std::strlen(text);
  [[maybe_unused]] ssize_t ignored = ::write(2, text, n);
}

void onBusError(int sig, siginfo_t* info, void*) {
  const char* at = info && info->si_code > 0 ? static_cast<const char*>(info->si_addr) : nullptr;
  const char* start = reinterpret_cast<const char*>(machineMapping());
  // A fault of the kernel's (not a kill) inside the machine's mapping.
  bool fault = info && info->si_code > 0;
  // The test spans kMachineMaxBytes and not the file's present size, because the faulting address
  // lies past the shortened file's end.
  if (fault && start && at >= start && at < start + kMachineMaxBytes) {
    terminal::tty::restoreAtOnce();
    writeError(program_invocation_short_name);
    writeError(kDamaged);
    _exit(1);
  }
  // Not the machine: the default action, with the terminal restored.
  terminal::tty::restoreAtOnce();
  signal(sig, SIG_DFL);
  // SIGBUS is blocked while its handler runs, so this raise stays pending and kills the program
  // when the handler returns.
  raise(sig);
}

}  // namespace

void guardMachine() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
  sa.sa_sigaction = onBusError;
  sigaction(SIGBUS, &sa, nullptr);
}

bool machineFileIntact() {
  if (!machineAttached()) return false;
  // Reading through a descriptor and not the mapping makes a short file a failed check instead of
  // a SIGBUS.
  int fd = ::open(machinePath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  struct {
    uint32_t magic, layoutVersion;
    uint64_t fileBytes;
  } head{};
  // The file may have grown since this program last looked, never shrunk.
  bool ok = fstat(fd, &st) == 0 && pread(fd, &head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
            head.magic == kMachineMagic && head.layoutVersion == kMachineLayoutVersion &&
            head.fileBytes >= kMachineFixedBytes && head.fileBytes <= static_cast<uint64_t>(st.st_size);
  ::close(fd);
  return ok;
}

void endForDamagedMachine() {
  std::string path = machinePath();
  detachMachine();  // nothing may touch the mapping again
  std::fprintf(stderr, "%s: the machine file %s was cut short or damaged by a program of the run; ending\n",
               program_invocation_short_name, path.c_str());
  endNow(1);
}

}  // namespace pcside
