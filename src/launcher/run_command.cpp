// pcside run: power on, start a program, end with its exit code.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "machine_folder.h"
#include "pcside/abrupt_end.h"
#include "pcside/boot.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/start_ahead.h"
#include "pcside/hostrun/host_arguments.h"
#include "pcside/hostrun/host_run.h"
#include "pcside/hostrun/program_kind.h"
#include "pcside/dump.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"
#include "pcside/machine_ini.h"
#include "pcside/printer/abandoned_jobs.h"
#include "pcside/printer/failure_log.h"
#include "pcside/program_folder.h"
#include "running_marker.h"

namespace launcher {
namespace {

constexpr int kCannotStart = 127;

// What an abrupt end (a signal, a damaged machine) must not leave behind:
// plain arrays, which a handler may read to the last moment of the process.
struct RunFiles {
  char marker[PATH_MAX + 16];
  char machineFile[PATH_MAX];
} g_run;

// A path too long to keep is kept as none (never a part of it).
void keepPath(char* to, size_t room, const std::string& path) {
  to[0] = '\0';
  if (path.size() < room) std::memcpy(to, path.c_str(), path.size() + 1);
}

void keepRunFiles(const std::string& marker, const std::string& machineFile) {
  keepPath(g_run.marker, sizeof g_run.marker, marker);
  keepPath(g_run.machineFile, sizeof g_run.machineFile, machineFile);
}

// Safe in a signal handler: the paths are set before any handler is.
void removeRunFiles() {
  if (g_run.marker[0]) releaseMarkerAt(g_run.marker);
  if (g_run.machineFile[0]) unlink(g_run.machineFile);
}

// An ending signal while no program runs (the machine boots, or the program
// has ended and the launcher is on its way out): the run's files go, then
// the signal ends the launcher as it would have. While a program runs, the
// signal is passed on to it instead (child_signals.h).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void onEndingSignal(int sig) {
  removeRunFiles();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered once this handler returns
}

void endRunFilesWithAnySignal() {
  struct sigaction sa {};
  sa.sa_handler = onEndingSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);
  for (int sig : kEndingSignals) sigaction(sig, &sa, nullptr);
}

std::string currentFolder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// Whether there is a terminal to present on and read keys from.
bool haveTerminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  bool ok = tcgetattr(fd, &t) == 0;
  close(fd);
  return ok;
}

const char* dosErrorText(int code) {
  switch (code) {
    case pcside::dos::kFileNotFound: return "file not found";
    case pcside::dos::kPathNotFound: return "path not found";
    case pcside::dos::kAccessDenied: return "access denied";
    case pcside::dos::kNotEnoughMemory: return "not enough memory";
    case pcside::dos::kInvalidFormat: return "invalid format (not a program of this machine)";
    case pcside::dos::kInvalidDrive: return "invalid drive";
    case pcside::dos::kDriveNotReady: return "drive not ready";
    case pcside::dos::kInvalidParameter: return "invalid parameter (a word a host program would take for a host path)";
    default: return "cannot be started";
  }
}

// The key script of --keys or --keys-file; false with a message when the
// file cannot be read.
bool keyScriptOf(const Invocation& inv, bool& haveKeys, std::string& keys) {
  haveKeys = inv.has("keys") || inv.has("keys-file");
  if (inv.has("keys")) keys = inv.value("keys");
  if (!inv.has("keys-file")) return true;
  std::string file = inv.value("keys-file");
  if (readWholeFile(file, keys)) return true;
  std::fprintf(stderr, "pcside run: %s: %s\n", file.c_str(), std::strerror(errno));
  return false;
}

int startProgram(const std::string& program, const std::string& tail) {
  // A program started ahead may look at its directory while we go on.
  pcside::dos::sendLookAhead();
  auto interrupt = std::signal(SIGINT, SIG_IGN);  // the program handles its own keys
  int exitCode = 0;
  const std::string machineFolder = pcside::machine().machineFolder;
  const long printerLog = pcside::printer::failureLogMark(machineFolder);
  pcside::hostrun::presentForOwnRuns(true);  // nobody else shows a host program's screen
  // A first screen may show the current drive's free space: its walk goes on
  // while the program starts, on the launcher's own thread, which only waits
  // for the program. It begins once the program has its go-ahead.
  pcside::dos::prepareDiskSpaceForChild(0);
  int dosErr = pcside::dos::exec(program, tail, exitCode);
  std::signal(SIGINT, interrupt);
  // Every program of the run has ended: what a dead one left spooled is its job.
  pcside::printer::handOnAbandonedJobs(pcside::printer::printerTargetOf(pcside::machine()));
  pcside::printer::reportFailuresSince(machineFolder, printerLog, stderr);
  if (dosErr == 0) return exitCode;
  std::fprintf(stderr, "pcside run: %s: %s (DOS error %d)\n", program.c_str(), dosErrorText(dosErr), dosErr);
  return kCannotStart;
}

// What `pcside run` is asked to do.
struct RunRequest {
  bool haveKeys = false;
  std::string keys, cd, dumpFile, program, tail;
};

// The request from the command line: 0, or the exit code of a misuse
// after its message.
int parseRun(const Invocation& inv, RunRequest& r) {
  if (inv.has("keys") && inv.has("keys-file")) {
    std::fputs("pcside run: give --keys or --keys-file, not both\n", stderr);
    return kExitMisuse;
  }
  if (!keyScriptOf(inv, r.haveKeys, r.keys)) return kExitMisuse;
  if (!r.haveKeys && !haveTerminal()) {
    std::fputs("pcside run: there is no terminal to run on; give a key script with --keys or --keys-file\n",
               stderr);
    return kExitMisuse;
  }
  r.cd = inv.value("cd");
  r.dumpFile = inv.value("dump");
  return 0;
}

// The program and its tail, as the command line names them.
void programOf(const Invocation& inv, RunRequest& r) {
  if (!inv.operands.empty()) r.program = inv.operands[0];
  for (size_t i = 1; i < inv.operands.size(); ++i) r.tail += " " + inv.operands[i];
}

// A program file of a ready machine is named after the program of ours it
// starts (C:\VARNOK\VARNOKSW.EXE starts VARNOKSW): that one is started at
// once, to wait for its machine. Should the file name another program, or
// the run not get that far, it is let go unused.
void startLikelyProgram(const RunRequest& r) {
  size_t from = r.program.find_last_of("\\:/");
  std::string name = r.program.substr(from == std::string::npos ? 0 : from + 1);
  name = name.substr(0, name.rfind('.'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string binary = name.empty() ? "" : pcside::findProgram(name);
  if (binary.empty() || pcside::hostrun::programKind(binary) != pcside::hostrun::ProgramKind::OurBinary) return;
  std::vector<std::string> arguments{binary};
  for (std::string& w : pcside::hostrun::tailWords(r.tail)) arguments.push_back(std::move(w));
  pcside::dos::startAhead(binary, arguments);
}

// Whatever was started ahead and not taken ends with the run.
struct StartedAheadGuard {
  StartedAheadGuard() = default;
  ~StartedAheadGuard() { pcside::dos::dropStartedAhead(); }
  StartedAheadGuard(const StartedAheadGuard&) = delete;
  StartedAheadGuard& operator=(const StartedAheadGuard&) = delete;
};

// However a run ends, the machine is let go and its file removed, with
// any that killed runs left.
class MachineFileGuard {
 public:
  explicit MachineFileGuard(const std::string& file) : file_(file) {}
  ~MachineFileGuard() {
    pcside::detachMachine();
    unlink(file_.c_str());
    pcside::removeLeftMachineFiles();
  }
  MachineFileGuard(const MachineFileGuard&) = delete;
  MachineFileGuard& operator=(const MachineFileGuard&) = delete;

 private:
  std::string file_;
};

// Why the start directory could not be entered: the DOS error, and the
// host folder when that is what is missing.
std::string whyNotEntered(const std::string& dosPath, int err) {
  std::string why = err == pcside::dos::kPathNotFound || err == pcside::dos::kInvalidDrive ||
                            err == pcside::dos::kDriveNotReady || err == pcside::dos::kAccessDenied
                        ? dosErrorText(err)
                        : "cannot be read";
  int drive = dosPath.size() >= 2 && dosPath[1] == ':' ? std::toupper(static_cast<unsigned char>(dosPath[0])) - 'A'
                                                        : pcside::dos::currentDrive();
  if (drive < 0 || drive >= pcside::kDriveCount || pcside::machine().drives[drive].kind == pcside::DriveKind::None)
    return why;
  const char* host = pcside::machine().drives[drive].hostPath;
  struct stat st {};
  if (stat(host, &st) != 0)
    why += std::string("; drive ") + static_cast<char>('A' + drive) + ": is on " + host + ": " + std::strerror(errno);
  return why;
}

// On the powered machine: the program (or machine.ini's shell) in its
// directory, then the screen dump.
int runOnMachine(RunRequest r, const pcside::MachineSettings& settings, const std::string& baseFolder) {
  const bool cdGiven = !r.cd.empty();
  if (r.program.empty()) {
    r.program = settings.shellProgram;
    if (r.cd.empty()) r.cd = settings.startDirectory;
  }
  int code = 0, entered = 0;
  if (r.program.empty()) {
    std::fprintf(stderr, "pcside run: no program named and machine.ini names no [dos] shell\n");
    code = kExitMisuse;
  } else if (!r.cd.empty() && (entered = pcside::enterDosDirectory(r.cd)) != 0) {
    std::fprintf(stderr, "pcside run: cannot make %s the current directory: %s\n", r.cd.c_str(),
                 whyNotEntered(r.cd, entered).c_str());
    // A --cd of the command line is a misuse; machine.ini's start directory is the machine's fault.
    code = cdGiven ? kExitMisuse : kExitFailed;
  } else {
    code = startProgram(r.program, r.tail);
  }
  if (!r.dumpFile.empty()) {
    std::string path = r.dumpFile[0] == '/' ? r.dumpFile : baseFolder + "/" + r.dumpFile;
    if (!pcside::writeScreenDump(path)) {
      std::fprintf(stderr, "pcside run: cannot write the screen dump %s: %s\n", path.c_str(), std::strerror(errno));
      code = kExitFailed;
    }
  }
  return code;
}

int run(const Invocation& inv) {
  StartedAheadGuard startedAhead;
  RunRequest request;
  programOf(inv, request);
  if (!request.program.empty()) startLikelyProgram(request);
  if (int misuse = parseRun(inv, request)) return misuse;
  bool isDefault = false;
  std::string folder = machineFolderOf(inv, isDefault);
  if (!ensureMachineFolder(folder, isDefault)) return kExitFailed;

  pcside::MachineSettings settings;
  std::string machineFile = pcside::newMachineFilePath();
  RunningMarker marker(folder, machineFile);
  MachineFileGuard machineGuard(machineFile);  // let go before the marker is
  if (!marker.claimed()) return kExitFailed;
  keepRunFiles(runningMarker(folder), machineFile);
  pcside::atAbruptEnd(removeRunFiles);
  endRunFilesWithAnySignal();
  std::string err = pcside::bootMachine(folder, machineFile, &settings);
  if (!err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return kExitFailed;
  }
  setenv("PCSIDE_MACHINE", machineFile.c_str(), 1);
  std::string baseFolder = currentFolder();
  if (request.haveKeys) {
    std::string keyErr = pcside::loadKeyScript(request.keys, baseFolder);
    if (!keyErr.empty()) {
      std::fprintf(stderr, "pcside run: key script: %s\n", keyErr.c_str());
      return kExitMisuse;
    }
  }
  return runOnMachine(std::move(request), settings, baseFolder);
}

}  // namespace

const Command& runCommand() {
  static const Command c{
      "run", "[PROGRAM [TAIL...]]", "power the machine on and start a program on it",
      "PROGRAM is a DOS path such as C:\\VARNOK\\VARNOKSW.EXE; without one, the shell\n"
      "and start directory named in machine.ini's [dos] section. The words after\n"
      "PROGRAM are its command tail, as they stand. The exit code is the program's\n"
      "(124: a key script ran out; 127: the program could not be started).\n"
      "Without a terminal, a key script is needed.\n",
      {kMachineOption,
       {"cd", 0, "DOSPATH", "make DOSPATH the current drive and directory first"},
       {"keys", 0, "SCRIPT", "read keys from SCRIPT instead of the terminal"},
       {"keys-file", 0, "FILE", "read the key script from FILE"},
       {"dump", 0, "FILE", "write the final screen to FILE"}},
      0, kAnyNumber, true, run};
  return c;
}

}  // namespace launcher
