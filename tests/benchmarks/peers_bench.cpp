// Our programs beside their peers, in one run and in the same kind of
// pseudo-terminal (80 x 25, TERM=xterm):
// - SKELVOR copying 400 small Amiga files (a full list) to C: against 400 separate cp
//   processes copying the same files, and the bytes SKELVOR sends to the
//   terminal per file;
// - the shell's first frame on a folder against nnn's and `mc -u`'s;
// - the resident memory of the shell showing a 13,500-file folder against nnn's.
// nnn and mc come from scripts/benchmark-setup; without them those skip.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "support/test_machine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCopiedFiles = 400;  // as many as SKELVOR's list holds
constexpr int kShownFiles = 100;
constexpr int kBigFolderFiles = 13500;

// A program in a pseudo-terminal of its own, in a session of its own.
class PtyProgram {
 public:
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  PtyProgram(const std::vector<std::string>& argv, const std::string& folder = "") {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("PCSIDE_MACHINE");
      if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
      if (!folder.empty()) setenv("PWD", folder.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) readFor(10);
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads until the output holds `text` (false after 20 s).
  bool waitFor(const std::string& text) {
    auto until = Clock::now() + std::chrono::seconds(20);
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() > until) return false;
      readFor(20);
    }
    return true;
  }
  // Reads until `done` holds (false after 60 s). `done` is asked every 10 ms
  // at most: asking (a folder listing) must take little from what is measured.
  bool waitUntil(const std::function<bool()>& done) {
    auto until = Clock::now() + std::chrono::seconds(60);
    for (auto ask = Clock::now();; readFor(10)) {
      if (Clock::now() < ask) continue;
      if (done()) return true;
      if (Clock::now() > until) return false;
      ask = Clock::now() + std::chrono::milliseconds(10);
    }
  }
  // Reads until nothing more comes for 200 ms.
  void settle() {
    for (size_t seen = ~size_t{0}; seen != output_.size();) {
      seen = output_.size();
      readFor(200);
    }
  }
  void readFor(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
      char buf[65536];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<size_t>(n));
    }
  }
  void type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) < 0) std::perror("write");
  }
  pid_t pid() const { return pid_; }
  size_t sent() const { return output_.size(); }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

// Whether the peer a benchmark measures against is there; the benchmark is
// skipped, saying how to get it, when it is not.
bool peerInstalled(benchmark::State& state, const std::string& peer) {
  if (testsupport::runCommand("command -v " + peer + " >/dev/null") == 0) return true;
  state.SkipWithError((peer + " is not installed (scripts/benchmark-setup)").c_str());
  return false;
}

std::string pcside() { return testsupport::binFolder() + "/pcside"; }

// A demo machine folder, made as a user makes one.
struct DemoMachine {
  std::string folder;
  DemoMachine() {
    char pattern[] = "/tmp/pcside-bench-XXXXXX";
    folder = mkdtemp(pattern);
    folder += "/m";
    testsupport::runCommand("'" + pcside() + "' init '" + folder + "'");
  }
  ~DemoMachine() { fs::remove_all(fs::path(folder).parent_path()); }
};

int countCopies(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("F", 0) == 0 && e.path().extension() == ".TXT") ++n;
  return n;
}

void BM_SkelvorCopiesAFullList(benchmark::State& state) {
  DemoMachine m;
  std::string amiga = m.folder + "/amiga/dh0/Many";
  fs::create_directories(amiga);
  for (int i = 1; i <= kCopiedFiles; ++i) std::ofstream(amiga + "/f" + std::to_string(i) + ".txt") << "file " << i << "\n";
  testsupport::runCommand("'" + pcside() + "' amiga-list DH0:Many -m '" + m.folder + "'");
  std::string drive = m.folder + "/c";
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(drive))
      if (e.path().filename().string().rfind("F", 0) == 0 && e.path().extension() == ".TXT") fs::remove(e.path());
    PtyProgram p({pcside(), "run", "-m", m.folder, "C:\\VARNOK\\SKELVOR.EXE"});
    if (!p.waitFor("SKELVOR v1.1")) {
      std::fprintf(stderr, "%s\n", p.output().c_str());
      state.SkipWithError("SKELVOR did not start");
      break;
    }
    p.type("4cS5");  // the C: drive's root as the target, every Amiga file marked
    p.settle();
    size_t before = p.sent();
    state.ResumeTiming();
    p.type("7");
    if (!p.waitUntil([&] { return countCopies(drive) == kCopiedFiles; })) {
      state.SkipWithError("the copy did not end");
      break;
    }
    state.PauseTiming();
    p.readFor(200);
    bytes = static_cast<double>(p.sent() - before);
    p.type("\x1b");
    state.ResumeTiming();
  }
  state.counters["terminal_bytes_per_file"] = bytes / kCopiedFiles;
}

void BM_CpProcessPerFile(benchmark::State& state) {
  char pattern[] = "/tmp/pcside-bench-XXXXXX";
  std::string folder = mkdtemp(pattern);
  fs::create_directories(folder + "/from");
  fs::create_directories(folder + "/to");
  for (int i = 1; i <= kCopiedFiles; ++i)
    std::ofstream(folder + "/from/f" + std::to_string(i) + ".txt") << "file " << i << "\n";
  for (auto _ : state) {
    for (int i = 1; i <= kCopiedFiles; ++i) {
      std::string from = folder + "/from/f" + std::to_string(i) + ".txt";
      std::string to = folder + "/to/F" + std::to_string(i) + ".TXT";
      char* argv[] = {const_cast<char*>("cp"), from.data(), to.data(), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) state.SkipWithError("no cp");
      waitpid(pid, nullptr, 0);
    }
  }
  fs::remove_all(folder);
}

// A folder of count files on the demo machine's C:, with the shell's
// configuration beside them.
std::string folderOnC(const DemoMachine& m, const std::string& name, int count) {
  std::string folder = m.folder + "/c/" + name;
  fs::create_directories(folder);
  for (int i = 1; i <= count; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "/f%05d.txt", i);
    std::ofstream(folder + file);
  }
  fs::copy_file(m.folder + "/c/VARNOK/VARNOKSW.CFG", folder + "/VARNOKSW.CFG");
  return folder;
}

// Milliseconds from start to the first frame showing `shows` (-1: none).
double msToFirstFrame(const std::vector<std::string>& argv, const std::string& folder, const std::string& shows) {
  auto started = Clock::now();
  PtyProgram p(argv, folder);
  if (!p.waitFor(shows)) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The time from start to the first frame showing the folder's list.
void firstFrame(benchmark::State& state, const std::function<std::vector<std::string>(const std::string&)>& command,
                const std::string& shows, const std::string& needs) {
  if (!needs.empty() && !peerInstalled(state, needs)) return;
  DemoMachine m;
  std::string folder = folderOnC(m, "BENCH", kShownFiles);
  std::vector<std::string> argv = command(m.folder);
  // The first start after the folder was made finds little of it cached:
  // it is not timed, for any of the programs.
  if (msToFirstFrame(argv, folder, shows) < 0) state.SkipWithError("no first frame");
  for (auto _ : state) {
    auto p = std::make_unique<PtyProgram>(argv, folder);
    if (!p->waitFor(shows)) {
      std::fprintf(stderr, "%s\n", p->output().substr(0, 2000).c_str());
      state.SkipWithError("no first frame");
      break;
    }
    state.PauseTiming();
    p.reset();  // its end is not part of the first frame
    state.ResumeTiming();
  }
}

std::vector<std::string> ourShell(const std::string& machine) {
  return {pcside(), "run", "-m", machine, "--cd", "C:\\BENCH", "C:\\VARNOK\\VARNOKSW.EXE"};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The shell and nnn taking turns, one start each per iteration, so that
// whatever else the machine does meanwhile weighs on both alike. A start's
// time also depends on which program ended just before it (either start is
// slower after nnn's end), so which of the two starts first alternates:
// shell, nnn, nnn, shell, shell, nnn... Each then follows each program
// equally often. The time of an iteration is both starts; the counters are
// each one's mean and median, the ratios of those (a few slow starts move
// the means alone), and the same by the program each start followed: the
// ratio of the medians of the two programs' starts just after the shell's
// end, and after nnn's.
void BM_FirstFrameShellAndNnnInTurn(benchmark::State& state) {
  if (!peerInstalled(state, "nnn")) return;
  DemoMachine m;
  std::string folder = folderOnC(m, "BENCH", kShownFiles);
  auto shellStart = [&] { return msToFirstFrame(ourShell(m.folder), folder, "F00001.TXT"); };
  auto nnnStart = [&] { return msToFirstFrame({"nnn"}, folder, "f00001.txt"); };
  std::vector<double> shell, nnn;
  // [0]: starts just after the shell's end, [1]: just after nnn's
  std::vector<double> shellAfter[2], nnnAfter[2];
  // Untimed, as in firstFrame: the first starts after the folder was made.
  nnnStart();
  shellStart();
  for (auto _ : state) {
    bool shellLeads = shell.size() % 2 == 0;
    double a = shellLeads ? shellStart() : -1;
    double b = nnnStart();
    if (!shellLeads) a = shellStart();
    if (a < 0 || b < 0) {
      state.SkipWithError("no first frame");
      break;
    }
    shell.push_back(a);
    nnn.push_back(b);
    // A leading shell follows the last pair's shell, and nnn follows it;
    // else nnn follows the last pair's nnn, and the shell follows that.
    shellAfter[shellLeads ? 0 : 1].push_back(a);
    nnnAfter[shellLeads ? 0 : 1].push_back(b);
    state.SetIterationTime((a + b) / 1000);
  }
  if (shell.empty()) return;
  double shellMean = std::accumulate(shell.begin(), shell.end(), 0.0) / static_cast<double>(shell.size());
  double nnnMean = std::accumulate(nnn.begin(), nnn.end(), 0.0) / static_cast<double>(nnn.size());
  state.counters["shell_ms"] = shellMean;
  state.counters["nnn_ms"] = nnnMean;
  state.counters["shell_per_nnn"] = shellMean / nnnMean;
  state.counters["shell_median_ms"] = median(shell);
  state.counters["nnn_median_ms"] = median(nnn);
  state.counters["median_shell_per_nnn"] = median(shell) / median(nnn);
  if (!shellAfter[1].empty()) {
    state.counters["after_shell_median_shell_per_nnn"] = median(shellAfter[0]) / median(nnnAfter[0]);
    state.counters["after_nnn_median_shell_per_nnn"] = median(shellAfter[1]) / median(nnnAfter[1]);
    state.counters["shell_after_shell_median_ms"] = median(shellAfter[0]);
    state.counters["shell_after_nnn_median_ms"] = median(shellAfter[1]);
    state.counters["nnn_after_shell_median_ms"] = median(nnnAfter[0]);
    state.counters["nnn_after_nnn_median_ms"] = median(nnnAfter[1]);
  }
}

void BM_FirstFrameShell(benchmark::State& state) { firstFrame(state, ourShell, "F00001.TXT", ""); }
void BM_FirstFrameNnn(benchmark::State& state) {
  firstFrame(state, [](const std::string&) { return std::vector<std::string>{"nnn"}; }, "f00001.txt", "nnn");
}
void BM_FirstFrameMc(benchmark::State& state) {
  firstFrame(state, [](const std::string&) { return std::vector<std::string>{"mc", "-u"}; }, "f00001.txt", "mc");
}

long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// The processes the launcher started (the program it runs).
std::vector<pid_t> children(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t c; in >> c;) out.push_back(c);
  return out;
}

// The size and the resident part (kB) of the mappings of a process whose
// line in smaps (address, permissions, offset, device, inode, path) `maps` accepts.
std::pair<long, long> mappedKb(pid_t pid, const std::function<bool(const std::string&)>& maps) {
  long size = 0, resident = 0;
  bool inMapping = false;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  for (std::string line; std::getline(smaps, line);) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
      inMapping = maps(line);
    else if (inMapping && line.rfind("Size:", 0) == 0)
      size += std::stol(line.substr(5));
    else if (inMapping && line.rfind("Rss:", 0) == 0)
      resident += std::stol(line.substr(4));
  }
  return {size, resident};
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The machine file a program of ours runs on: its size, and how much of
// the program's mapping of it is resident (kB). Found among its mappings:
// a program started ahead of its machine was given the machine's name
// after its start, so its environment as /proc shows it lacks it.
std::pair<long, long> machineFileKb(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string file;
  for (std::string line; std::getline(maps, line);)
    if (size_t at = line.find(" /"); at != std::string::npos && line.find("/pcside-machine-", at) != std::string::npos)
      file = line.substr(at + 1);
  struct stat st {};
  if (file.empty() || stat(file.c_str(), &st) != 0) return {0, 0};
  return {static_cast<long>(st.st_size / 1024), mappedKb(pid, [&](const std::string& line) { return endsWith(line, file); }).second};
}

// The program's code: the size of its executable mapping and how much of
// it is resident (kB).
std::pair<long, long> programTextKb(pid_t pid) {
  std::error_code error;
  std::string program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
  if (program.empty()) return {0, 0};
  return mappedKb(pid, [&](const std::string& line) {
    return line.find(" r-xp ") != std::string::npos && endsWith(line, " " + program);
  });
}

void residentMemory(benchmark::State& state, const std::vector<std::string>& argv, const std::string& folder,
                    const std::string& shows, bool launched) {
  long kb = 0, launcherKb = 0;
  std::pair<long, long> machineKb{0, 0}, textKb{0, 0};
  for (auto _ : state) {
    PtyProgram p(argv, folder);
    if (!p.waitFor(shows)) {
      std::fprintf(stderr, "%s\n", p.output().substr(0, 3000).c_str());
      state.SkipWithError("no first frame");
      break;
    }
    p.settle();  // what the program keeps, not what it needs on the way
    if (launched) {
      launcherKb = residentKb(p.pid());
      std::vector<pid_t> programs = children(p.pid());
      kb = programs.empty() ? 0 : residentKb(programs.front());
      if (!programs.empty()) machineKb = machineFileKb(programs.front());
      if (!programs.empty()) textKb = programTextKb(programs.front());
    } else {
      kb = residentKb(p.pid());
    }
  }
  state.counters["resident_kb"] = static_cast<double>(kb);
  if (launched) {
    state.counters["launcher_resident_kb"] = static_cast<double>(launcherKb);
    state.counters["machine_file_kb"] = static_cast<double>(machineKb.first);
    state.counters["machine_resident_kb"] = static_cast<double>(machineKb.second);
    state.counters["text_kb"] = static_cast<double>(textKb.first);
    state.counters["text_resident_kb"] = static_cast<double>(textKb.second);
  }
}

void BM_ResidentShellBigFolder(benchmark::State& state) {
  DemoMachine m;
  std::string folder = folderOnC(m, "BENCH", kBigFolderFiles);
  residentMemory(state, ourShell(m.folder), folder, "VARNOK V1.4sw", true);
}

void BM_ResidentNnnBigFolder(benchmark::State& state) {
  if (!peerInstalled(state, "nnn")) return;
  DemoMachine m;
  std::string folder = folderOnC(m, "BENCH", kBigFolderFiles);
  residentMemory(state, {"nnn"}, folder, "f00001.txt", false);
}

BENCHMARK(BM_SkelvorCopiesAFullList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpProcessPerFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstFrameShell)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameNnn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameMc)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameShellAndNnnInTurn)->Unit(benchmark::kMillisecond)->Iterations(60)->UseManualTime();
BENCHMARK(BM_ResidentShellBigFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ResidentNnnBigFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
