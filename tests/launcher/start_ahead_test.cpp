// The launcher starts the program a command line most likely names before it
// powers the machine on; the program waits for the go-ahead. Traced with
// strace: which processes ran what, and in which order.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/test_machine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// What one traced run showed, by process.
struct Trace {
  int exitCode = -1;
  std::string output;
  std::string launcher;                            // the first process
  std::map<std::string, std::string> binaryOf;     // pid: the binary it became
  std::map<std::string, std::string> exitOf;       // pid: "exited with N"
  std::map<std::string, std::vector<std::string>> callsOf;  // pid: its calls from its exec on
  std::vector<std::string> order;                  // "pid call" in the order made

  // The process that became `binary`, or "".
  std::string processOf(const std::string& binary) const {
    for (const auto& [pid, b] : binaryOf)
      if (b == binary) return pid;
    return "";
  }
  int countExecsOf(const std::string& binary) const {
    int n = 0;
    for (const std::string& line : order)
      if (line.find("execve(\"" + binary + "\"") != std::string::npos && line.find("= 0") != std::string::npos) ++n;
    return n;
  }
  // Where in `order` a line with `piece` first is (or -1).
  int firstIndexOf(const std::string& piece) const {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i].find(piece) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  bool called(const std::string& pid, const std::string& piece) const {
    auto it = callsOf.find(pid);
    if (it == callsOf.end()) return false;
    for (const std::string& c : it->second)
      if (c.find(piece) != std::string::npos) return true;
    return false;
  }
};

class StartAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testsupport::runCommand("command -v strace >/dev/null"), 0) << "strace is needed (scripts/install-deps)";
    // A program folder of our own: PROBE and OTHER are both the test program
    // that records its tail in TAIL.TXT of the current DOS directory.
    programs = m.folder() + "/programs";
    fs::create_directories(programs);
    for (const char* name : {"PROBE", "OTHER"})
      fs::create_symlink(testsupport::binFolder() + "/tailrecord", programs + "/" + name);
    fs::create_directories(m.drive('C') + "/SUB");
  }

  void programFile(const std::string& dosName, const std::string& names) {
    m.writeFile('C', dosName, "PCSIDE-PROGRAM " + names + "\n");
  }

  Trace run(const std::string& arguments, const std::string& keys = "--keys ''", const std::string& before = "",
            const std::string& calls = "execve,clone,chdir,openat,getdents64,wait4,exit_group") {
    std::string logs = m.folder() + "/strace";
    fs::remove_all(logs);
    fs::create_directories(logs);
    Trace t;
    std::string launcher = testsupport::binFolder() + "/pcside";
    t.exitCode = testsupport::runCommand(
        before + "PCSIDE_PROGRAMS=" + inQuotes(programs) + " strace -ff -ttt -q -y -s 256 -o " + inQuotes(logs + "/log") +
            " -e trace=" + calls + " " + inQuotes(launcher) + " run -m " +
            inQuotes(m.folder()) + " " + keys + " " + arguments + " 2>&1",
        &t.output);
    // One log per process: merged by time.
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& f : fs::directory_iterator(logs)) {
      std::string pid = f.path().extension().string().substr(1);
      std::ifstream in(f.path());
      for (std::string line; std::getline(in, line);) {
        size_t space = line.find(' ');
        std::string call = line.substr(space + 1);
        lines.push_back({std::stod(line.substr(0, space)), pid + " " + call});
        if (call.rfind("execve(\"", 0) == 0 && call.find(") = 0") != std::string::npos) {
          t.binaryOf[pid] = call.substr(8, call.find('"', 8) - 8);
          t.callsOf[pid].clear();  // what it did as the program, not before
        }
        t.callsOf[pid].push_back(call);
        if (call.rfind("+++ exited with ", 0) == 0) t.exitOf[pid] = call.substr(4, call.find(" +++", 4) - 4);
      }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& l : lines) t.order.push_back(std::move(l.second));
    t.launcher = t.processOf(launcher);
    return t;
  }

  testsupport::TestMachine m;
  std::string programs;
};

TEST_F(StartAhead, TheNamedProgramStartsBeforeThePowerOnAndRunsWhereAsked) {
  programFile("PROBE.EXE", "PROBE");
  Trace t = run("--cd 'C:\\SUB' 'C:\\PROBE.EXE' one two");
  EXPECT_EQ(t.exitCode, 1) << t.output;  // tailrecord's own end
  EXPECT_EQ(m.readFile('C', "SUB/TAIL.TXT"), " one two");
  std::string probe = programs + "/PROBE";
  std::string pid = t.processOf(probe);
  ASSERT_FALSE(pid.empty()) << t.output;
  EXPECT_EQ(t.countExecsOf(probe), 1) << "one start, the one begun ahead";
  // Started unwaited, it may become the program a moment later: what counts
  // is the launcher making its process first.
  EXPECT_NE(t.firstIndexOf(pid + " execve("), -1);
  int made = t.firstIndexOf(t.launcher + " clone(");
  ASSERT_NE(made, -1);
  EXPECT_NE(t.order[static_cast<size_t>(made)].find("= " + pid), std::string::npos) << t.order[static_cast<size_t>(made)];
  EXPECT_LT(made, t.firstIndexOf("/machine.ini\"")) << "the program is started before the launcher reads machine.ini";
  // Its host folder is the current DOS directory's, taken with the go-ahead.
  EXPECT_TRUE(t.called(pid, "chdir(\"" + m.drive('C') + "/SUB\")"));
  EXPECT_TRUE(t.called(pid, "pcside-machine-")) << "it attached to the machine";
  EXPECT_EQ(t.exitOf[pid], "exited with 1");
}

// Started unwaited, the program sets its signals up itself: what it starts
// its work with is what any child of ours starts with (nothing blocked, the
// launcher's own ignores undone, others kept), whoever ignored them before.
TEST_F(StartAhead, TheProgramStartsWithSignalsLetThroughAndTheLaunchersIgnoresUndone) {
  fs::create_symlink(testsupport::binFolder() + "/signalprobe", programs + "/SIGNALS");
  programFile("SIGNALS.EXE", "SIGNALS");
  std::string status = m.folder() + "/status";
  Trace t = run("'C:\\SIGNALS.EXE' " + inQuotes(status), "--keys ''", "trap '' INT QUIT PIPE TSTP USR2; ");
  ASSERT_EQ(t.exitCode, 0) << t.output;
  EXPECT_EQ(t.countExecsOf(programs + "/SIGNALS"), 1) << "the one begun ahead ran";
  std::map<std::string, uint64_t> masks;  // SigBlk, SigIgn, ... as read
  std::istringstream lines(testsupport::readHostFile(status));
  for (std::string name, hex; lines >> name >> hex;) masks[name] = std::stoull(hex, nullptr, 16);
  auto has = [&](const char* mask, int sig) { return (masks[mask] >> (sig - 1)) & 1; };
  ASSERT_TRUE(masks.count("SigIgn:")) << testsupport::readHostFile(status);
  EXPECT_EQ(masks["SigBlk:"], 0u);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) EXPECT_FALSE(has("SigIgn:", sig)) << strsignal(sig);
  EXPECT_TRUE(has("SigIgn:", SIGUSR2)) << "ignored for no reason of ours: kept";
}

// Whether the process read the folder's entries.
bool readFolder(const Trace& t, const std::string& pid, const std::string& folder) {
  auto calls = t.callsOf.find(pid);
  if (calls == t.callsOf.end()) return false;
  for (const std::string& c : calls->second)
    if (c.rfind("getdents64(", 0) == 0 && c.find("<" + folder + ">") != std::string::npos) return true;
  return false;
}

TEST_F(StartAhead, WhileTheProgramStillStartsTheLauncherReadsASmallStartDirectory) {
  programFile("PROBE.EXE", "PROBE");
  programFile("LATE.EXE", "LATE");
  fs::create_symlink(testsupport::binFolder() + "/tailrecord", programs + "/LATE");
  fs::create_directories(m.drive('C') + "/BIG");
  // Long names, so that the folder outgrows what is read ahead.
  for (int i = 0; i < 600; ++i)
    std::ofstream(m.drive('C') + "/BIG/a-rather-long-host-file-name-" + std::to_string(i) + ".txt");
  // A key script that comes late holds the launcher up long after PROBE has
  // started and said it waits.
  std::string fifo = m.folder() + "/keys";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string lateKeys = "--keys-file " + inQuotes(fifo);
  const std::string feedLate = "(sleep 0.5; : > " + inQuotes(fifo) + ") & ";
  struct Case {
    const char* what;
    const char* program;
    const char* folder;
    bool late;  // the launcher is held up, not the program
    bool readAhead;
  } cases[] = {
      {"a program still starting", "LATE", "SUB", false, true},
      {"a program that already waits", "PROBE", "SUB", true, false},
      {"a big folder", "LATE", "BIG", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string arguments = std::string("--cd 'C:\\") + c.folder + "' 'C:\\" + c.program + ".EXE'";
    // LATE is slow to start: more than half a second before its runtime begins.
    Trace t = c.late ? run(arguments, lateKeys, feedLate) : run(arguments, "--keys ''", "TAILRECORD_DELAY_MS=600 ");
    EXPECT_EQ(t.exitCode, 1) << t.output;
    std::string host = m.drive('C') + "/" + c.folder, program = t.processOf(programs + "/" + c.program);
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(readFolder(t, t.launcher, host), c.readAhead);
    EXPECT_EQ(readFolder(t, program, host), !c.readAhead) << "the program takes the launcher's listing";
    EXPECT_TRUE(fs::exists(host + "/TAIL.TXT")) << "it ran there";
    fs::remove(host + "/TAIL.TXT");
  }
}

// Reads of an entry's extended attribute relative to its folder (strace 6.1
// knows getxattrat by its number alone).
bool readsAttribute(const std::string& call) {
  return call.rfind("syscall_0x1d0(", 0) == 0 || call.rfind("getxattrat(", 0) == 0;
}

// While the program waits for its go-ahead, it reads the names and the
// stored attributes of the files of its start directory, which the launcher
// names as soon as it knows it; its first search there reads neither again.
TEST_F(StartAhead, WhileItWaitsTheProgramReadsTheAttributesOfItsStartDirectory) {
  // The program's own folder is big: the launcher takes a while to find the
  // program's file in it, after it has named the start directory.
  fs::create_directories(m.drive('C') + "/MANY");
  for (int i = 0; i < 3000; ++i) std::ofstream(m.drive('C') + "/MANY/f" + std::to_string(i) + ".txt");
  programFile("MANY/LIST.EXE", "LIST");
  fs::create_symlink(testsupport::binFolder() + "/namelist", programs + "/LIST");
  std::string sub = m.drive('C') + "/SUB";
  struct Stored {
    const char* name;
    const char* value;  // user.DOSATTRIB
    const char* attribute;
  } files[] = {{"HIDDEN.TXT", "0x2", "02"}, {"SYSTEM.TXT", "0x24", "24"}, {"READONLY.TXT", "0x1", "01"}};
  for (const Stored& f : files) {
    std::ofstream(sub + "/" + f.name);
    ASSERT_EQ(setxattr((sub + "/" + f.name).c_str(), "user.DOSATTRIB", f.value, std::strlen(f.value), 0), 0);
  }
  std::vector<std::string> lines;
  for (const Stored& f : files) lines.push_back(std::string(f.name) + " " + f.name + " " + f.attribute);
  for (int i = 0; i < 20; ++i) {
    std::string name = "PLAIN" + std::to_string(i) + ".TXT";
    std::ofstream(sub + "/" + name);
    lines.push_back(name + " " + name + " 20");
  }
  std::sort(lines.begin(), lines.end());
  const size_t entries = lines.size();
  // Names read ahead stand for a read of the folder only once a change would
  // show in its stamp: a while after the last one.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Whether the look-ahead is done before the go-ahead comes is up to how
  // the two processes are scheduled: one run of a few shows it begun, and
  // most show it done.
  bool lookedAhead = false, lookedAtAll = false, zoneReadAhead = false;
  for (int attempt = 0; attempt < 5 && !(lookedAtAll && zoneReadAhead); ++attempt) {
    SCOPED_TRACE("run " + std::to_string(attempt + 1));
    Trace t = run("--cd 'C:\\SUB' 'C:\\MANY\\LIST.EXE' 'C:\\SUB' 'C:\\OUT.TXT' attributes", "--keys ''",
                  "TZ=:/etc/localtime ", "all");
    EXPECT_EQ(t.exitCode, 0) << t.output;
    std::vector<std::string> listed;
    std::istringstream out(m.readFile('C', "OUT.TXT"));
    for (std::string line; std::getline(out, line);) listed.push_back(line);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, lines) << "each file with its attributes";
    // The launcher names the start directory before it sends the go-ahead.
    int named = -1, goAhead = -1, at = 0;
    for (const std::string& call : t.callsOf[t.launcher]) {
      if (call.rfind("sendto(", 0) == 0 && named < 0 &&
          call.find("\"PCSIDE-LOOK-AHEAD\\0" + sub + "\\0\"") != std::string::npos)
        named = at;
      if (call.rfind("sendto(", 0) == 0 && goAhead < 0 && call.find("PCSIDE-GO-AHEAD") != std::string::npos)
        goAhead = at;
      ++at;
    }
    ASSERT_GE(named, 0) << "the start directory is named";
    EXPECT_LT(named, goAhead);
    std::string program = t.processOf(programs + "/LIST");
    ASSERT_FALSE(program.empty());
    size_t before = 0, reads = 0, folderReadsAfter = 0;
    bool goAheadRead = false;
    for (const std::string& call : t.callsOf[program]) {
      if (call.rfind("read(", 0) == 0 && call.find("PCSIDE-GO-AHEAD") != std::string::npos) goAheadRead = true;
      if (goAheadRead && call.rfind("getdents64(", 0) == 0 && call.find("<" + sub + ">") != std::string::npos)
        ++folderReadsAfter;
      if (!goAheadRead && call.rfind("openat(", 0) == 0 && call.find("\"/etc/localtime\"") != std::string::npos)
        zoneReadAhead = true;
      if (!readsAttribute(call)) continue;
      ++reads;
      if (!goAheadRead) ++before;
    }
    EXPECT_TRUE(goAheadRead);
    EXPECT_EQ(reads, entries) << "each attribute is read once: what was read ahead stands in";
    lookedAhead = lookedAhead || before > 0;
    lookedAtAll = before == entries;
    if (lookedAtAll) {
      EXPECT_EQ(folderReadsAfter, 0u) << "the names read ahead stand for a read of the folder";
    }
    fs::remove(m.drive('C') + "/OUT.TXT");
  }
  EXPECT_TRUE(lookedAhead) << "the program read attributes before its go-ahead";
  EXPECT_TRUE(zoneReadAhead) << "and the time zone, which its first file time needs";
}

// The names the launcher gives the start directory it reads ahead are the
// program's: with some files gone before the program looks, the others keep
// the names they had, where names given afresh would be others.
TEST_F(StartAhead, TheNamesOfADirectoryReadAheadAreTheProgramsToo) {
  programFile("LIST.EXE", "LIST");
  fs::create_symlink(testsupport::binFolder() + "/namelist", programs + "/LIST");
  auto longName = [](int i) { return "Quarterly report " + std::to_string(i) + ".document"; };
  for (int i = 0; i < 120; ++i) std::ofstream(m.drive('C') + "/SUB/" + longName(i));
  auto namesListed = [&] {
    std::map<std::string, std::string> dosOf;
    std::istringstream out(m.readFile('C', "OUT.TXT"));
    for (std::string dos, host; out >> dos && std::getline(out >> std::ws, host);) dosOf[host] = dos;
    fs::remove(m.drive('C') + "/OUT.TXT");
    return dosOf;
  };
  const std::string arguments = "--cd 'C:\\SUB' 'C:\\LIST.EXE' 'C:\\SUB' 'C:\\OUT.TXT'";
  Trace whole = run(arguments);
  ASSERT_EQ(whole.exitCode, 0) << whole.output;
  std::map<std::string, std::string> before = namesListed();
  ASSERT_EQ(before.size(), 120u);
  // LIST is slow to start: the launcher reads the folder ahead and names
  // it, then the first files go, then LIST looks.
  std::string gone;
  for (int i = 0; i < 40; ++i) gone += " " + inQuotes(m.drive('C') + "/SUB/" + longName(i));
  Trace late = run(arguments, "--keys ''", "(sleep 0.3; rm" + gone + ") & NAMELIST_DELAY_MS=800 ");
  ASSERT_EQ(late.exitCode, 0) << late.output;
  EXPECT_TRUE(readFolder(late, late.launcher, m.drive('C') + "/SUB")) << "the launcher read the folder ahead";
  std::map<std::string, std::string> after = namesListed();
  ASSERT_EQ(after.size(), 80u);
  for (const auto& [host, dos] : after) EXPECT_EQ(dos, before[host]) << host;
}

// Valgrind runs no process that shares the launcher's memory without a
// vfork's wait: under it the launcher waits so, and the program is still
// started ahead (what scripts/hot-functions profiles).
TEST_F(StartAhead, UnderValgrindTheProgramIsStillStartedAhead) {
  ASSERT_EQ(testsupport::runCommand("command -v valgrind >/dev/null"), 0) << "valgrind is needed (scripts/install-deps)";
  programFile("PROBE.EXE", "PROBE");
  std::string log = m.folder() + "/strace.log", output;
  int code = testsupport::runCommand("PCSIDE_PROGRAMS=" + inQuotes(programs) + " strace -f -q -e trace=execve,openat -o " +
                                         inQuotes(log) + " valgrind -q --tool=none " +
                                         inQuotes(testsupport::binFolder() + "/pcside") + " run -m " +
                                         inQuotes(m.folder()) + " --keys '' 'C:\\PROBE.EXE' under 2>&1",
                                     &output);
  EXPECT_EQ(code, 1) << output;  // tailrecord's own end
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), " under");
  std::ifstream in(log);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  auto first = [&](const std::string& piece) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].find(piece) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  long started = first("execve(\"" + programs + "/PROBE\""), powered = first("/machine.ini\"");
  ASSERT_NE(started, -1);
  EXPECT_LT(started, powered) << "started before the launcher reads machine.ini";
}

TEST_F(StartAhead, AProgramStartedAheadInVainEndsWithoutATrace) {
  struct Case {
    const char* what;
    const char* arguments;
    int exitCode;
    const char* says;  // a piece of the launcher's output
  } cases[] = {
      // PROBE.EXE names OTHER: the one begun ahead is not the one to run.
      {"its file names another program", "'C:\\PROBE.EXE' x", 1, ""},
      {"the current directory cannot be made", "--cd 'C:\\NOSUCH' 'C:\\PROBE.EXE'", 2,
       "cannot make C:\\NOSUCH the current directory"},
      {"there is no such program file", "'C:\\SUB\\PROBE.EXE'", 127, "file not found"},
      {"a misused command line", "--keys-file /nonexistent 'C:\\PROBE.EXE'", 2, "--keys or --keys-file"},
  };
  programFile("PROBE.EXE", "OTHER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Trace t = run(c.arguments);
    EXPECT_EQ(t.exitCode, c.exitCode) << t.output;
    EXPECT_NE(t.output.find(c.says), std::string::npos) << t.output;
    std::string ahead = t.processOf(programs + "/PROBE");
    ASSERT_FALSE(ahead.empty()) << "begun ahead";
    EXPECT_EQ(t.exitOf[ahead], "exited with 0");
    EXPECT_FALSE(t.called(ahead, "chdir(")) << "it never went on";
    EXPECT_FALSE(t.called(ahead, "pcside-machine-"));
    EXPECT_FALSE(t.called(ahead, "/dev/tty"));
    // The launcher waited for its end: the launcher's own end comes after it.
    EXPECT_LT(t.firstIndexOf(ahead + " +++ exited"), t.firstIndexOf(t.launcher + " +++ exited"));
  }
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), " x") << "the program the file names ran";
}

// A program started directly with the variable set, by a parent that is not
// a launcher or with a descriptor that is not the launcher's socket.
struct DirectStart {
  int exitCode = -1;
  std::string err;
};

// meanwhile (when given) runs after the message is sent, before the socket is
// closed: with the program's pid and our end of the socket.
DirectStart startDirectly(const std::string& variable, int passedFd, const std::string& message,
                          const std::function<void(pid_t, int)>& meanwhile = nullptr) {
  int ends[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
  int errPipe[2];
  pipe2(errPipe, O_CLOEXEC);
  std::vector<std::string> env = {"PCSIDE_MACHINE=/nonexistent/machine", "PCSIDE_START_AHEAD=" + variable};
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = testsupport::binFolder() + "/tailrecord";
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, passedFd < 0 ? ends[1] : passedFd, 9);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  pid_t pid = 0;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  close(errPipe[1]);
  if (!message.empty()) (void)!write(ends[0], message.data(), message.size());
  if (meanwhile) meanwhile(pid, ends[0]);
  close(ends[0]);
  DirectStart d;
  char buf[512];
  for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) d.err.append(buf, static_cast<size_t>(n));
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  d.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return d;
}

TEST(StartAheadInTheProgram, OnlyTheParentsSocketIsReadAndALetGoEndsQuietly) {
  using std::string_literals::operator""s;
  const std::string lead = "PCSIDE-GO-AHEAD"s + '\0', look = "PCSIDE-LOOK-AHEAD"s + '\0';
  int file = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct Case {
    const char* what;
    std::string variable;
    int passedFd;  // -1: the socket's other end
    std::string message;
    int exitCode;
    const char* says;
  } cases[] = {
      // Not honoured: the program starts as if the variable were not there.
      {"not a number", "nine", -1, "", 1, "cannot attach to the machine /nonexistent/machine"},
      {"a standard handle", "2", -1, "", 1, "cannot attach to the machine /nonexistent/machine"},
      {"not a socket", "9", file, "", 1, "cannot attach to the machine /nonexistent/machine"},
      {"nothing open there", "11", -1, "", 1, "cannot attach to the machine /nonexistent/machine"},
      // The parent's socket.
      {"let go", "9", -1, "", 0, ""},
      {"a damaged message", "9", -1, "PCSIDE-GO", 127, "start-up message from the launcher is damaged"},
      {"a folder that is gone", "9", -1, lead + "/nonexistent/folder" + '\0', 127, "/nonexistent/folder"},
      {"the go-ahead", "9", -1, lead + "/" + '\0' + "PCSIDE_MACHINE=/nonexistent/other" + '\0', 1,
       "cannot attach to the machine /nonexistent/other"},
      {"a look-ahead, then let go", "9", -1, look + "/" + '\0', 0, ""},
      {"a look-ahead, then the go-ahead", "9", -1,
       look + "/" + '\0' + lead + "/" + '\0' + "PCSIDE_MACHINE=/nonexistent/other" + '\0', 1,
       "cannot attach to the machine /nonexistent/other"},
      {"a damaged look-ahead", "9", -1, look + "/nowhere", 127, "start-up message from the launcher is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirectStart d = startDirectly(c.variable, c.passedFd, c.message);
    EXPECT_EQ(d.exitCode, c.exitCode) << d.err;
    if (*c.says) EXPECT_NE(d.err.find(c.says), std::string::npos) << d.err;
    else EXPECT_EQ(d.err, "");
  }
  close(file);
}

int threadsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return 0;
}

// A program that waits for its go-ahead starts its frame thread meanwhile,
// so that its first frame need not: also when a look-ahead came first.
TEST(StartAheadInTheProgram, WhileItWaitsItStartsItsFrameThread) {
  using std::string_literals::operator""s;
  int threads = 0;
  DirectStart d = startDirectly("9", -1, "PCSIDE-LOOK-AHEAD"s + '\0' + "/nonexistent" + '\0', [&](pid_t pid, int socket) {
    char said = 0;
    ASSERT_EQ(read(socket, &said, 1), 1) << "it says it waits";
    for (int i = 0; i < 200 && threads < 2; ++i) {
      threads = threadsOf(pid);
      if (threads < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  EXPECT_EQ(threads, 2);
  EXPECT_EQ(d.exitCode, 0) << d.err;
}

}  // namespace
