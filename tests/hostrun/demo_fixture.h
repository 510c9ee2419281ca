// The demo machine as `pcside init` makes it, in a temporary folder, with
// its own wrappers for the editor and the archivers, run headless through
// the launcher with the environment a test gives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/test_machine.h"

namespace hostruntest {

class DemoMachine {
 public:
  // extraIni is appended to machine.ini.
  explicit DemoMachine(const std::string& extraIni = "");
  ~DemoMachine();
  DemoMachine(const DemoMachine&) = delete;
  DemoMachine& operator=(const DemoMachine&) = delete;

  const std::string& folder() const { return folder_; }
  std::string drive(char letter) const;  // the host folder of C: and so on
  void writeFile(const std::string& relativeToC, const std::string& content) const;
  std::string readFile(const std::string& relativeToC) const;
  // Makes the shell list only the files the pattern matches, so that the
  // first of them is the selected entry.
  void showOnly(const std::string& pattern) const;
  // A built host test program (tests/hostprograms) as a DOS program file.
  void linkHostProgram(const std::string& relativeToC, const std::string& binary) const;

  // A PATH folder with links to the host's tools but the ones left out.
  std::string pathWithout(const std::vector<std::string>& tools) const;

  // Runs PROGRAM headless with the variables set (name, value; an empty
  // value removes the variable) in the launcher's environment.
  testsupport::RunResult run(const std::string& program, const std::string& keys,
                             const std::vector<std::pair<std::string, std::string>>& env = {},
                             const std::string& cd = "C:\\VARNOK", const std::string& tail = "") const;

  // Runs the shell from C:\VARNOK: the command keys, then the screen as it
  // stands at the result box, RETURN and the quit keys. The shell must end
  // with exit code 0.
  testsupport::Dump shellAtResultBox(const std::string& commandKeys,
                                     const std::vector<std::pair<std::string, std::string>>& env = {}) const;

 private:
  std::string folder_;
};

}  // namespace hostruntest
