/*
 * Starts a program with posix_spawn, reads its stdout and stderr through two pipes until both end,
 * and only then reaps it and makes one exit code of its wait status. The child's environment is
 * the inherited one with the caller's entries laid over it. A program that can't be started leaves
 * the Outcome with exit code -1. The temporary folders given to runs as working or machine folders
 * live as long as their TempFolder object.
 */
#include "cli/launcher_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/test_machine.h"

extern char** environ;

namespace clitest {
namespace {

// Compares only what stands before the first '=', so "PATH=/a" and "PATH=/b" are the same
// variable.
bool sameName(const std::string& a, const std::string& b) {
  return a.substr(0, a.find('=')) == b.substr(0, b.find('='));
}

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // The launcher boots its own machine, never the test's.
    if (entry.rfind("PCSIDE_MACHINE=", 0) == 0 || entry.rfind("PCSIDE_TAIL=", 0) == 0) continue;
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || sameName(entry, x);
    if (!replaced) env.push_back(entry);
  }
  // The caller's entries skip the filter above, so a test can still pass PCSIDE_MACHINE on
  // purpose.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The result points into the strings given, so they must outlive the spawn and stay unchanged
// until then. The closing null is the end mark posix_spawn needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

Outcome runIsolated(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                    const std::vector<std::string>& env) {
  Outcome o;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return o;
  if (pipe2(errPipe, O_CLOEXEC) != 0) return o;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // no controlling terminal
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envStore = environmentWith(env);
  std::vector<char*> argp = pointers(argv), envp = pointers(envStore);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While this process held a write end, read would never report the end and the loop below would
  // wait forever.
  close(outPipe[1]);
  close(errPipe[1]);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&o.out, &o.err};
  int open = 2;
  // Both pipes are drained together, since a child blocked on one full pipe would never finish the
  // other.
  while (rc == 0 && open > 0 && poll(fds, 2, -1) > 0) {
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[k]->append(buf, static_cast<size_t>(n));
      } else {
        // poll skips negative descriptors; the real number stays in the pipe array for close.
        fds[k].fd = -1;
        --open;
      }
    }
  }
  close(outPipe[0]);
  close(errPipe[0]);
  if (rc != 0) return o;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal is reported as a shell does: signal 9 gives 137.
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

std::string launcher() { return testsupport::binFolder() + "/pcside"; }

TempFolder::TempFolder() {
  char pattern[] = "/tmp/pcside-cli-XXXXXX";
  path = mkdtemp(pattern);
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path); }

}  // namespace clitest
