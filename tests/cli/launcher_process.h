// Runs the launcher as a user would, in a session of its own (so it has no
// terminal), and keeps what it wrote on stdout and stderr apart.
#pragma once

#include <string>
#include <vector>

namespace clitest {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs `program args...` in folder (the current folder when empty) with
// stdin on /dev/null. env entries ("NAME=value") replace those inherited.
Outcome runIsolated(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder = "", const std::vector<std::string>& env = {});

// The launcher of this build.
std::string launcher();

// A fresh temporary folder, removed with everything in it at the end.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path;
};

}  // namespace clitest
