// Load and execute: a host program by its DOS path, started directly (no
// shell, no PATH search), waited for.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/inherited_handles.h"
#include "pcside/dos/names.h"
#include "pcside/dos/program_marker.h"
#include "pcside/machine.h"
#include "pcside/terminal/terminal.h"

extern char** environ;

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

// The tail as argument words for host programs: split on blanks only.
std::vector<std::string> tailWords(const std::string& tail) {
  std::vector<std::string> words;
  std::string word;
  for (char c : tail) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> childEnvironment(const std::string& tail, const std::vector<PassedHandle>& passed) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "PCSIDE_TAIL=", 12) != 0 && std::strncmp(*e, "PCSIDE_MACHINE=", 15) != 0 &&
        std::strncmp(*e, "PCSIDE_HANDLE", 13) != 0)
      env.push_back(*e);
  for (const PassedHandle& p : passed) env.push_back(p.variable);
  std::string machineFile = machineAttached() ? machinePath() : "";
  if (machineFile.empty())
    if (const char* inherited = std::getenv("PCSIDE_MACHINE")) machineFile = inherited;
  if (!machineFile.empty()) env.push_back("PCSIDE_MACHINE=" + machineFile);
  env.push_back("PCSIDE_TAIL=" + tail);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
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

int runAndWait(const std::string& program, const std::string& tail, const std::string& folder, int& exitCode) {
  std::vector<std::string> args{program};
  for (std::string& w : tailWords(tail)) args.push_back(std::move(w));
  std::vector<PassedHandle> passed = handlesToPass();
  std::vector<std::string> env = childEnvironment(tail, passed);
  std::vector<char*> argv = pointers(args), envp = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Redirected standard handles become the child's host descriptors 0-2.
  // Copies above them first, so that no dup2 overwrites a later source.
  std::vector<int> copies;
  for (const PassedHandle& p : passed) {
    if (p.nullDevice) {
      posix_spawn_file_actions_addopen(&actions, p.handle, "/dev/null", O_RDWR, 0);
    } else if (p.fd >= 0) {
      int copy = fcntl(p.fd, F_DUPFD_CLOEXEC, 10);
      if (copy < 0) continue;
      copies.push_back(copy);
      posix_spawn_file_actions_adddup2(&actions, copy, p.handle);
    }
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // While the child has the terminal, its Ctrl-C is its own, not ours.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  std::fflush(nullptr);
  terminal::beforeChild();
  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  int status = 0;
  if (err == 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  terminal::afterChild();
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  for (int copy : copies) close(copy);
  if (err != 0) return spawnError(err);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
  return kOk;
}

}  // namespace

int exec(std::string_view programPath, std::string_view tail, int& exitCode) {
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
  return runAndWait(program, cut, workingFolder(target.folder.host()), exitCode);
}

}  // namespace pcside::dos
