/*
 * Gives tests a machine in two ways: booted inside the test process, or through the launcher as a
 * separate process. TestMachine writes machine.ini and the drive folders into a temporary folder,
 * boots from them and publishes the machine file through PCSIDE_MACHINE; the screen functions then
 * read the cells directly. runHeadless instead starts the launcher with a key script and parses
 * the screen dump it leaves. The spawning code strips PCSIDE_MACHINE from the child's environment,
 * which keeps the two apart.
 */
#include "support/test_machine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pcside/boot.h"
#include "pcside/cp437.h"
#include "pcside/keyboard.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"
#include "pcside/video.h"

extern char** environ;

namespace testsupport {
namespace fs = std::filesystem;

TestMachine::TestMachine(std::vector<DriveSpec> drives, const std::string& extraIni) {
  char pattern[] = "/tmp/pcside-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  if (drives.empty()) {
    drives.push_back({'A', "floppy"});
    drives.push_back({'C', "fixed"});
  }
  std::string ini;
  for (const DriveSpec& d : drives) {
    // The folder takes the letter in lower case, as drive() does: for 'C' the section is [drive C]
    // with path = c.
    std::string name(1, static_cast<char>(std::tolower(d.letter)));
    ini += "[drive " + std::string(1, d.letter) + "]\npath = " + name + "\nkind = " + d.kind + "\n";
    if (!d.label.empty()) ini += "label = " + d.label + "\n";
    if (!d.size.empty()) ini += "size = " + d.size + "\n";
    if (d.readOnly) ini += "readonly = yes\n";
    // With createFolder off, the configuration names a folder that this constructor does not make.
    if (d.createFolder) fs::create_directories(folder_ + "/" + name);
  }
  ini += extraIni;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // bootMachine is given the folder.
  std::ofstream(folder_ + "/machine.ini") << ini;
  machineFile_ = folder_ + "/machine.bin";
  std::string err = pcside::bootMachine(folder_, machineFile_);
  if (!err.empty()) throw std::runtime_error(err);
  setenv("PCSIDE_MACHINE", machineFile_.c_str(), 1);
  pcside::keyboard::reset();
}

TestMachine::~TestMachine() {
  // Detaches before the environment variable and the folder that holds the machine file go away.
  pcside::detachMachine();
  unsetenv("PCSIDE_MACHINE");
  std::error_code ec;
  // Read-only folders made by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(folder_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder_, ec);
}

std::string TestMachine::drive(char letter) const {
  return folder_ + "/" + std::string(1, static_cast<char>(std::tolower(letter)));
}

void TestMachine::writeFile(char letter, const std::string& relativePath, const std::string& content) const {
  fs::path p = fs::path(drive(letter)) / relativePath;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string TestMachine::readFile(char letter, const std::string& relativePath) const {
  std::ifstream in(fs::path(drive(letter)) / relativePath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void TestMachine::keys(const std::string& script) {
  // A script that fails to load throws here, so the test stops at its set-up rather than running
  // with the wrong keys.
  std::string err = pcside::loadKeyScript(script, folder_);
  if (!err.empty()) throw std::runtime_error("key script: " + err);
  pcside::keyboard::reset();
}

// Columns and rows count from 1, video cells from 0. The text stops at the right edge: column 79
// with length 5 gives two characters. Each cell gives one byte, not UTF-8 as in Dump::text.
std::string screenText(int column, int row, int length) {
  std::string s;
  for (int i = 0; i < length && column - 1 + i < 80; ++i)
    s += static_cast<char>(pcside::video::cell(column - 1 + i, row - 1).character);
  return s;
}

std::string screenRow(int row) { return screenText(1, row, 80); }

uint8_t screenAttribute(int column, int row) { return pcside::video::cell(column - 1, row - 1).attribute; }

std::string screenAttributes(int column, int row, int length) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < length; ++i) {
    uint8_t a = screenAttribute(column + i, row);
    // High digit first, two digits a cell, so attribute 0x07 becomes "07"; Dump::attribute reads
    // the same layout.
    s += hex[a >> 4];
    s += hex[a & 15];
  }
  return s;
}

uint8_t Dump::attribute(int column, int row) const {
  if (row < 1 || row > static_cast<int>(attributes.size())) return 0;
  // Each cell takes two hex digits, so column 3 starts at index 4. The column must lie within the
  // row, since substr or stoi throws beyond its end.
  return static_cast<uint8_t>(std::stoi(attributes[row - 1].substr((column - 1) * 2, 2), nullptr, 16));
}

std::string Dump::text(int column, int row, int length) const {
  if (row < 1 || row > static_cast<int>(lines.size())) return "";
  // Walk UTF-8 characters to the cell.
  const std::string& line = lines[row - 1];
  size_t pos = 0;
  // The lead byte tells how long a character is, so a frame glyph such as "│", three bytes in
  // UTF-8, still counts as one cell.
  auto next = [&](size_t p) {
    unsigned char c = static_cast<unsigned char>(line[p]);
    return p + (c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4);
  };
  for (int i = 1; i < column && pos < line.size(); ++i) pos = next(pos);
  size_t end = pos;
  for (int i = 0; i < length && end < line.size(); ++i) end = next(end);
  return line.substr(pos, end - pos);
}

// Expects 25 text lines, "--", 25 attribute lines, "--" and a cursor line with four numbers. valid
// is set at the very end, so a dump cut short at any point comes back as not valid; a 26th text
// line fails too, because it stands where "--" must be.
Dump parseDump(const std::string& text) {
  Dump d;
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < 25 && std::getline(in, line); ++i) d.lines.push_back(line);
  if (!std::getline(in, line) || line != "--") return d;
  for (int i = 0; i < 25 && std::getline(in, line); ++i) d.attributes.push_back(line);
  if (!std::getline(in, line) || line != "--") return d;
  if (!std::getline(in, line)) return d;
  if (std::sscanf(line.c_str(), "cursor %d %d %d %d", &d.cursorColumn, &d.cursorRow, &d.cursorStart,
                  &d.cursorEnd) == 4)
    d.valid = d.lines.size() == 25 && d.attributes.size() == 25;
  return d;
}

Dump readDump(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // An unreadable file gives empty text, which parses to a dump that is not valid.
  return parseDump(s.str());
}

std::string binFolder() {
  const char* env = std::getenv("PCSIDE_BIN_DIR");
  // A variable that is set but empty counts as unset, and the folder fixed at build time is used.
  return env && *env ? env : PCSIDE_BIN_DIR;
}

namespace {

int spawnAndWait(const std::vector<std::string>& argv, std::string* output) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error share one pipe, so the caller gets both in one string.
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  posix_spawn_file_actions_addclose(&actions, pipefd[1]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The launcher boots its own machine; it must not attach to the test's one.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "PCSIDE_MACHINE=", 15) != 0 && std::strncmp(*e, "PCSIDE_TAIL=", 12) != 0)
      envStore.emplace_back(*e);
  // The pointers are taken once envStore is complete, because a growing vector moves its strings
  // and would leave earlier pointers dangling.
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  // A session of its own: no controlling terminal, so nothing it starts
  // can reach the terminal of whoever runs the tests.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the loop below, or read would never report
  // end of file. Reading comes before waitpid because a child blocked on a full pipe could not
  // exit.
  close(pipefd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = out;
  // Death by a signal is reported the way a shell does: signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunResult runHeadless(const std::string& machineFolder, const std::string& program, const std::string& keys,
                      const std::string& tail, const std::string& cd) {
  RunResult r;
  char pattern[] = "/tmp/pcside-dump-XXXXXX";
  int fd = mkstemp(pattern);
  // mkstemp is used for its unique name; the launcher gets the path, so the descriptor is not
  // needed.
  if (fd >= 0) close(fd);
  std::vector<std::string> argv = {binFolder() + "/pcside", "run", "-m", machineFolder, "--keys", keys,
                                   "--dump", pattern};
  if (!cd.empty()) {
    argv.push_back("--cd");
    argv.push_back(cd);
  }
  argv.push_back(program);
  // The launcher puts a blank before each word of the tail itself.
  if (!tail.empty()) argv.push_back(tail[0] == ' ' ? tail.substr(1) : tail);
  r.exitCode = spawnAndWait(argv, &r.output);
  r.screen = readDump(pattern);
  unlink(pattern);
  return r;
}

int runCommand(const std::string& command, std::string* output) {
  // Goes through the shell, so quoting and expansion in the command are the caller's concern.
  return spawnAndWait({"/bin/sh", "-c", command}, output);
}

}  // namespace testsupport
