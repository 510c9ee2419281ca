#include "pcside/dos/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/dos/start_ahead.h"
#include "pcside/machine.h"

extern char** environ;

namespace pcside::dos {
namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A binary of ours, started without posix_spawn's resetting of every signal
// disposition in the child (two calls for each of the 64 signals, on the
// way of every program start). Every signal stays blocked from before the
// vfork to the program's runtime, which lets them through first thing: no
// handler of ours can run in the child meanwhile, and exec itself gives the
// caught signals their default. Ignored ones stay ignored, but for those
// the program must have at their default, as posix_spawn's SETSIGDEF does.
int vforkOurs(const SpawnRequest& request, char* const* argv, char* const* envp, pid_t& pid) {
  struct Action {
    int from;   // a descriptor to copy, or -1 for the null device
    int handle;
  };
  std::vector<Action> actions;
  std::vector<int> copies;
  for (const PassedHandle& p : request.passed) {
    if (p.nullDevice) {
      actions.push_back({-1, p.handle});
    } else if (p.fd >= 0) {
      int copy = fcntl(p.fd, F_DUPFD_CLOEXEC, 10);  // above 0-2, so no dup2 overwrites a later source
      if (copy < 0) continue;
      copies.push_back(copy);
      actions.push_back({copy, p.handle});
    }
  }
  const char* folder = request.folder.c_str();
  const char* program = request.program.c_str();
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  volatile int childError = 0;  // the child shares our memory until it execs
  std::fflush(nullptr);
  pid_t child = vfork();
  if (child == 0) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) sigaction(sig, &byDefault, nullptr);
    bool ready = chdir(folder) == 0;
    for (size_t i = 0; ready && i < actions.size(); ++i) {
      int from = actions[i].from >= 0 ? actions[i].from : open("/dev/null", O_RDWR);
      ready = from >= 0 && (from == actions[i].handle || dup2(from, actions[i].handle) >= 0);
      if (actions[i].from < 0 && from >= 0 && from != actions[i].handle) close(from);
    }
    if (ready) execve(program, argv, envp);
    childError = errno ? errno : ENOEXEC;
    _exit(127);
  }
  int err = child < 0 ? errno : childError;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  for (int copy : copies) close(copy);
  if (child > 0 && err != 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid = err == 0 ? child : 0;
  return err;
}

}  // namespace

std::vector<std::string> childEnvironment(const std::string& tail, const std::vector<PassedHandle>& passed) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "PCSIDE_TAIL=", 12) != 0 && std::strncmp(*e, "PCSIDE_MACHINE=", 15) != 0 &&
        std::strncmp(*e, "PCSIDE_HANDLE", 13) != 0 && std::strncmp(*e, "PCSIDE_START_AHEAD=", 19) != 0)
      env.push_back(*e);
  for (const PassedHandle& p : passed) env.push_back(p.variable);
  std::string machineFile = machineAttached() ? machinePath() : "";
  if (machineFile.empty())
    if (const char* inherited = std::getenv("PCSIDE_MACHINE")) machineFile = inherited;
  if (!machineFile.empty()) env.push_back("PCSIDE_MACHINE=" + machineFile);
  env.push_back("PCSIDE_TAIL=" + tail);
  return env;
}

int spawnChild(const SpawnRequest& request, pid_t& pid) {
  // What this program named, the child is to name alike.
  hostfs::flushGivenNames();
  if (pid_t ahead = takeStartedAhead(request)) {
    pid = ahead;
    return 0;
  }
  std::vector<std::string> args = request.arguments, env = request.environment;
  std::vector<char*> argv = pointers(args), envp = pointers(env);
  if (request.ourRuntime && request.terminal.empty()) return vforkOurs(request, argv.data(), envp.data(), pid);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str());
  if (!request.terminal.empty()) {
    // Opened by the new session's leader, it becomes the controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, request.terminal.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
  }
  // Redirected standard handles become the child's host descriptors 0-2.
  // Copies above them first, so that no dup2 overwrites a later source.
  std::vector<int> copies;
  for (const PassedHandle& p : request.passed) {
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
  if (!request.terminal.empty())
    for (int sig : {SIGHUP, SIGTTIN, SIGTTOU}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (!request.terminal.empty()) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);

  std::fflush(nullptr);
  int err = posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  for (int copy : copies) close(copy);
  return err;
}

int exitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

int waitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return exitCodeOf(status);
}

}  // namespace pcside::dos
