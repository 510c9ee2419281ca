/*
 * Builds a throwaway demo machine for each object, runs programs on it headless with scripted
 * keys, and gives tests access to its drives and screen dumps. The constructor puts the machine in
 * a subfolder m of a new temporary folder; dumps and the reduced PATH folder go beside it, and the
 * destructor removes the whole. Files, links and the configuration are prepared on drive C before
 * a run, which reads them from there.
 */
#include "hostrun/demo_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <sstream>

#include <gtest/gtest.h>

#include "launcher/demo_machine.h"

namespace fs = std::filesystem;

namespace hostruntest {
namespace {

// Sets variables for the life of a run and puts the old values back.
class Environment {
 public:
  // Notes each old value before changing it, with nullopt for a variable that was not set. An
  // empty new value removes the variable.
  explicit Environment(const std::vector<std::pair<std::string, std::string>>& vars) {
    for (const auto& [name, value] : vars) {
      const char* old = getenv(name.c_str());
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~Environment() {
    // Goes backwards so that a name given twice ends at its first value: with X set to 1 and then
    // 2, this restores 1 and then the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

DemoMachine::DemoMachine(const std::string& extraIni) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/pcside-demo-XXXXXX";
  folder_ = mkdtemp(pattern);
  folder_ = fs::canonical(folder_).string();
  std::string error = launcher::writeDemoMachine(folder_ + "/m", testsupport::binFolder());
  if (!error.empty()) throw std::runtime_error(error);
  // From here on the parent of folder_ is the temporary folder, which the destructor and the
  // scratch paths rely on.
  folder_ += "/m";
  if (!extraIni.empty()) std::ofstream(folder_ + "/machine.ini", std::ios::app) << "\n" << extraIni;
}

DemoMachine::~DemoMachine() {
  // The error code keeps remove_all from throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(fs::path(folder_).parent_path(), ec);
}

std::string DemoMachine::drive(char letter) const { return folder_ + "/" + static_cast<char>(letter - 'A' + 'a'); }

void DemoMachine::writeFile(const std::string& relativeToC, const std::string& content) const {
  fs::path p = drive('C') + "/" + relativeToC;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string.
std::string DemoMachine::readFile(const std::string& relativeToC) const {
  std::ifstream in(drive('C') + "/" + relativeToC, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void DemoMachine::showOnly(const std::string& pattern) const {
  std::string cfg = launcher::demoConfiguration();
  size_t at = cfg.find("\r\n*.*\r\n");
  // Skips the CR LF that was matched and replaces just the three characters "*.*", so the pattern
  // keeps its own line.
  cfg.replace(at + 2, 3, pattern);
  writeFile("VARNOK/VARNOKSW.CFG", cfg);
}

void DemoMachine::linkHostProgram(const std::string& relativeToC, const std::string& binary) const {
  fs::path p = drive('C') + "/" + relativeToC;
  fs::create_directories(p.parent_path());
  fs::create_symlink(testsupport::binFolder() + "/" + binary, p);
}

testsupport::RunResult DemoMachine::run(const std::string& program, const std::string& keys,
                                        const std::vector<std::pair<std::string, std::string>>& env,
                                        const std::string& cd, const std::string& tail) const {
  // Must be a named object: it holds the variables until runHeadless has returned.
  Environment scoped(env);
  return testsupport::runHeadless(folder_, program, keys, tail, cd);
}

testsupport::Dump DemoMachine::shellAtResultBox(const std::string& commandKeys,
                                                const std::vector<std::pair<std::string, std::string>>& env) const {
  std::string dump = fs::path(folder_).parent_path().string() + "/box.txt";
  // The dump comes before the closing keys, so it shows the screen as commandKeys left it.
  testsupport::RunResult r = run("C:\\VARNOK\\VARNOKSW.EXE", commandKeys + "<dump:" + dump + "><Enter><Esc>y", env);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  testsupport::Dump d = testsupport::readDump(dump);
  EXPECT_TRUE(d.valid) << r.output;
  return d;
}

std::string DemoMachine::pathWithout(const std::vector<std::string>& tools) const {
  std::string folder = fs::path(folder_).parent_path().string() + "/path";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator("/usr/bin")) {
    std::string name = entry.path().filename().string();
    bool left = false;
    for (const std::string& t : tools) left = left || t == name;
    std::error_code ec;
    // Names are left out on an exact match only. The error code lets the loop go on when a link
    // cannot be made.
    if (!left) fs::create_symlink(entry.path(), folder + "/" + name, ec);
  }
  return folder;
}

}  // namespace hostruntest
