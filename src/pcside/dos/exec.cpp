// Load and execute: a program by its DOS path, started directly (no shell,
// no PATH search), waited for. Programs of ours present the machine's screen
// themselves; other host programs run on a pseudo-terminal whose screen is
// emulated into video memory, unless the machine lets them have the real one.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/hostfs/drive_usage.h"
#include "pcside/dos/inherited_handles.h"
#include "pcside/dos/names.h"
#include "pcside/dos/program_marker.h"
#include "pcside/abrupt_end.h"
#include "pcside/child_signals.h"
#include "pcside/dos/spawn.h"
#include "pcside/hostrun/host_arguments.h"
#include "pcside/hostrun/host_run.h"
#include "pcside/hostrun/program_kind.h"
#include "pcside/machine_guard.h"
#include "pcside/terminal/terminal.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

constexpr size_t kTailLimit = 126;

bool hasProgramExtension(const std::string& dosName) {
  size_t dot = dosName.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = dosName.substr(dot + 1);
  return ext == "COM" || ext == "EXE";
}

// A host executable: an ELF file or a "#!" script, with execute permission.
bool isHostProgram(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0111) || access(host.c_str(), X_OK) != 0)
    return false;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char head[4] = {};
  ssize_t n = read(fd, head, sizeof head);
  close(fd);
  if (n >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) return true;
  return n >= 2 && head[0] == '#' && head[1] == '!';
}

int spawnError(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOMEM:
    case E2BIG: return kNotEnoughMemory;
    default: return kInvalidFormat;
  }
}

// The host folder of the current DOS directory, or the program's own.
std::string workingFolder(const std::string& programFolder) {
  Folder current;
  if (resolveFolder("", current) == kOk) return current.host();
  return programFolder;
}

// The child has the real terminal: its Ctrl-C is its own, not ours; an
// ending signal sent to us is passed on to it, and we end after it.
int runWithTerminal(const SpawnRequest& request, terminal::ChildTerminal child, int& exitCode) {
  terminal::beforeChild(child);
  pid_t pid = 0;
  int err = 0, ending = 0;
  {
    ChildSignals signals;
    err = spawnChild(request, pid);
    if (err == 0) signals.started(pid);
    hostfs::childStarted(err == 0 ? pid : 0);  // a walk ahead of it goes on while it starts
    if (err == 0) exitCode = waitChild(pid);
    ending = signals.received();
  }
  if (ending) endBySignal(ending);
  if (!machineFileIntact()) endForDamagedMachine();
  terminal::afterChild();
  terminal::reclaimFromEndedChild();
  return err == 0 ? kOk : spawnError(err);
}

int startAndWait(const std::string& program, const std::string& dosPath, const std::string& tail,
                 const std::string& folder, int& exitCode) {
  SpawnRequest request;
  request.program = program;
  request.folder = folder;
  request.passed = handlesToPass();
  request.environment = childEnvironment(tail, request.passed);
  request.arguments = {program};
  hostrun::ProgramKind kind = hostrun::programKind(program);
  bool ours = kind != hostrun::ProgramKind::Host;
  request.ourRuntime = kind == hostrun::ProgramKind::OurBinary;
  if (ours) {
    for (std::string& w : hostrun::tailWords(tail)) request.arguments.push_back(std::move(w));
    return runWithTerminal(request, terminal::ChildTerminal::Ours, exitCode);
  }
  hostrun::HostArguments host = hostrun::hostArguments(tail, folder);
  if (!host.refused.empty()) return kInvalidParameter;  // it could lead outside the drives
  for (std::string& w : host.words) request.arguments.push_back(std::move(w));
  if (hostrun::wantsRealTerminal(dosPath)) return runWithTerminal(request, terminal::ChildTerminal::Host, exitCode);
  hostfs::childStarted(0);  // a walk ahead is for a program of ours on the terminal
  int err = hostrun::runOnScreen(request, exitCode);
  if (!machineFileIntact()) endForDamagedMachine();
  return err == 0 ? kOk : spawnError(err);
}

int runAndWait(const std::string& program, const std::string& dosPath, const std::string& tail,
               const std::string& folder, int& exitCode) {
  int err = startAndWait(program, dosPath, tail, folder, exitCode);
  hostfs::childEnded();
  return err;
}

}  // namespace

int exec(std::string_view programPath, std::string_view tail, int& exitCode) {
  if (image::imageDriveOf(programPath) >= 0) {
    // What an image holds are DOS programs, which this machine cannot run.
    uint8_t attributes = 0;
    int err = image::getAttributes(programPath, attributes);
    return err ? err : (attributes & kDirectory) ? kAccessDenied : kInvalidFormat;
  }
  Target target;
  if (int err = splitPath(programPath, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Device) return kAccessDenied;
  if (last.kind != NameKind::Name || !hasProgramExtension(last.dos)) return kFileNotFound;
  auto entry = findIn(target.folder, last.dos);
  if (!entry) return kFileNotFound;
  std::string host = target.folder.hostOf(entry->hostName);
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) return kFileNotFound;
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  std::string program;
  MarkedProgram marked = markedProgram(host, program);
  if (marked == MarkedProgram::Missing) return kFileNotFound;
  if (marked == MarkedProgram::None) {
    if (!isHostProgram(host)) return kInvalidFormat;  // a text, a batch file, a real DOS binary: never run
    program = host;
  }
  std::string cut(tail.substr(0, kTailLimit));
  cut = cut.substr(0, cut.find('\0'));  // the environment cannot carry a NUL
  std::string dosPath = target.folder.dosPath().empty() ? last.dos : target.folder.dosPath() + "\\" + last.dos;
  dosPath = std::string(1, static_cast<char>('A' + target.folder.drive.index)) + ":\\" + dosPath;
  return runAndWait(program, dosPath, cut, workingFolder(target.folder.host()), exitCode);
}

}  // namespace pcside::dos
