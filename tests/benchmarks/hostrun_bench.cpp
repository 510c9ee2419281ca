// A host program printing 1,000 lines, run directly on a terminal and run
// through the PC side inside the PC screen: the bytes the terminal receives
// and the time until the program and its terminal are done. The terminal is
// a pseudo-terminal of 80 x 25 that this benchmark reads.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/demo_machine.h"
#include "support/test_machine.h"

namespace {

// Runs argv on a fresh terminal; the bytes it received, or -1.
long runOnTerminal(const std::vector<std::string>& argv) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("PCSIDE_MACHINE");
    execv(args[0], args.data());
    _exit(127);
  }
  long bytes = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) bytes += n;
    else if (n < 0 && errno == EINTR) continue;
    else break;  // EIO: every holder of the terminal has closed it
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? bytes : -1;
}

void report(benchmark::State& state, long bytes) {
  if (bytes < 0) state.SkipWithError("the run failed");
  state.counters["terminal_bytes"] = static_cast<double>(bytes);
}

void BM_ThousandLinesDirect(benchmark::State& state) {
  long bytes = 0;
  for (auto _ : state) bytes = runOnTerminal({testsupport::binFolder() + "/hostlines"});
  report(state, bytes);
}
BENCHMARK(BM_ThousandLinesDirect)->UseRealTime()->Unit(benchmark::kMillisecond);

// `pcside run` on the demo machine starts C:\LINES.EXE with the tail given.
void linesOnThePcScreen(benchmark::State& state, const std::string& tail) {
  char pattern[] = "/tmp/pcside-bench-XXXXXX";
  std::string folder = std::string(mkdtemp(pattern)) + "/m";
  launcher::writeDemoMachine(folder, testsupport::binFolder());
  std::filesystem::create_symlink(testsupport::binFolder() + "/hostlines", folder + "/c/LINES.EXE");
  std::vector<std::string> argv = {testsupport::binFolder() + "/pcside", "run", "-m", folder, "--cd", "C:\\",
                                   "C:\\LINES.EXE"};
  if (!tail.empty()) argv.push_back(tail);
  long bytes = 0;
  for (auto _ : state) bytes = runOnTerminal(argv);
  report(state, bytes);
  std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
}

void BM_ThousandLinesOnThePcScreen(benchmark::State& state) { linesOnThePcScreen(state, ""); }
BENCHMARK(BM_ThousandLinesOnThePcScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same run printing nothing: what booting the machine and the screen cost.
void BM_NoLinesOnThePcScreen(benchmark::State& state) { linesOnThePcScreen(state, "0"); }
BENCHMARK(BM_NoLinesOnThePcScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
