#include "pcside/runtime.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "pcside/abrupt_end.h"
#include "pcside/boot.h"
#include "pcside/program_folder.h"
#include "pcside/console.h"
#include "pcside/dos/handles.h"
#include "pcside/dos/start_ahead.h"
#include "pcside/keyboard.h"
#include "pcside/machine.h"
#include "pcside/machine_guard.h"
#include "pcside/machine_ini.h"
#include "pcside/printer/failure_log.h"
#include "pcside/printer/lpt1.h"
#include "pcside/terminal/terminal.h"

namespace pcside {
namespace {

std::string g_ownMachineFile;  // a machine this program booted itself

void closeTerminal() { terminal::close(); }

// The TZ the time zone was read for while waiting ("" for none), if it was.
std::optional<std::string> g_zoneReadFor;

// A program started ahead that waits for its machine meanwhile does what
// needs none: its frame thread, and the time zone's rules, which the first
// file time it shows would read otherwise.
void whileWaitingForGoAhead() {
  terminal::startFrameThreadAhead();
  tzset();
  const char* tz = std::getenv("TZ");
  g_zoneReadFor = tz ? tz : "";
}

void removeOwnMachine() {
  if (g_ownMachineFile.empty()) return;
  detachMachine();
  unlink(g_ownMachineFile.c_str());
}

// The default machine folder on first use, made by the launcher's
// `pcside init` (what goes into a ready machine is the launcher's to know).
// Its report goes nowhere; what went wrong, it says on stderr. "" or an error.
std::string makeDefaultMachineFolder(const std::string& folder) {
  std::string launcher = findLauncher();
  if (launcher.empty())
    return "the default machine folder " + folder + " cannot be made: pcside is not found beside " + programFolder();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {launcher.c_str(), "init", folder.c_str(), nullptr};
  pid_t pid = 0;
  int err = posix_spawn(&pid, launcher.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return launcher + ": cannot be started (" + std::strerror(err) + ")";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "pcside init could not make the default machine folder " + folder;
  return "";
}

}  // namespace

// Every program built on this runtime carries the section, so exec can tell
// ours from other host programs without starting them (retained: nothing
// refers to it, and the link drops unreferenced sections).
[[gnu::used, gnu::retain, gnu::section(".pcside_program")]] const char kProgramMarker[] = "a program of the PC side";

int runAttached(const std::string& tail, const std::function<void(const std::string&)>& body) {
  keyboard::reset();
  console::initialise();
  dos::resetHandleTable();
  bool presenting = !machine().headless && terminal::open();
  if (!presenting && terminal::unsuitableTerminal()) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr,
                 "%s: this terminal (TERM=%s) cannot place its cursor; a full-screen terminal "
                 "such as xterm, tmux or the Linux console is needed\n",
                 program_invocation_short_name, term ? term : "");
    return 1;
  }
  int code = 0;
  try {
    body(tail);
  } catch (const Halt& h) {
    code = h.code;
  }
  dos::resetHandleTable();  // whatever the program left open, halted or not
  printer::endJob();  // a print job ends with the program that sent it
  if (presenting) terminal::close(code != 0);
  return code;
}

int runProgram(int argc, char** argv, const std::function<void(const std::string&)>& body) {
  // Started ahead of its machine, a program waits here, signals still blocked.
  dos::awaitGoAhead(program_invocation_short_name, whileWaitingForGoAhead);
  // The environment is the go-ahead's now: a TZ of its own is honoured.
  if (g_zoneReadFor) {
    const char* tz = std::getenv("TZ");
    if (*g_zoneReadFor != (tz ? tz : "")) tzset();
  }
  const char* path = std::getenv("PCSIDE_MACHINE");
  if (path && *path) {
    // On the machine of a parent of ours (the launcher, or a program that
    // started us): should it be killed outright, we end as at a hang-up,
    // giving the terminal back, instead of reading it behind the user's shell.
    pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (getppid() != parent) raise(SIGHUP);  // it was gone already
  }
  // A parent of ours starts us with every signal blocked (dos/spawn).
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // One heap for all threads: the frame thread and the printer's idle watch
  // allocate a few strings now and then, and an arena of their own would keep
  // about a quarter of a megabyte resident for that.
  mallopt(M_ARENA_MAX, 1);
  std::string tail;
  if (const char* t = std::getenv("PCSIDE_TAIL")) {
    tail = t;
  } else {
    for (int i = 1; i < argc; ++i) {
      tail += ' ';
      tail += argv[i];
    }
  }
  bool ownMachine = false;
  guardMachine();
  if (path && *path) {
    if (!attachMachine(path)) {
      std::fprintf(stderr, "%s: cannot attach to the machine %s: %s\n", argv[0], path,
                   errno == EINVAL ? "it is too short, damaged or of another version" : std::strerror(errno));
      return 1;
    }
  } else {
    // Started directly: power on the default machine folder ourselves.
    std::string folder = defaultMachineFolder();
    struct stat st {};
    if (stat((folder + "/machine.ini").c_str(), &st) != 0) {
      std::string err = makeDefaultMachineFolder(folder);
      if (!err.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], err.c_str());
        return 1;
      }
    }
    std::string file = newMachineFilePath();
    MachineSettings settings;
    std::string err = bootMachine(folder, file, &settings);
    if (!err.empty()) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 1;
    }
    if (!settings.startDirectory.empty()) enterDosDirectory(settings.startDirectory);
    setenv("PCSIDE_MACHINE", file.c_str(), 1);
    ownMachine = true;
    g_ownMachineFile = file;
    atAbruptEnd(removeOwnMachine);
  }
  atAbruptEnd(closeTerminal);
  const long printerLog = ownMachine ? printer::failureLogMark(machine().machineFolder) : 0;
  int code = runAttached(tail, body);
  if (ownMachine) {
    printer::reportFailuresSince(machine().machineFolder, printerLog, stderr);
    std::string file = machinePath();
    detachMachine();
    unlink(file.c_str());
    g_ownMachineFile.clear();
    removeLeftMachineFiles();  // and any that killed runs left
  }
  return code;
}

}  // namespace pcside
