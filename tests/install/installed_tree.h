// An installation of this build into a temporary folder, and runs of it
// with the build folder out of sight.
#pragma once

#include <string>

namespace installtest {

// Runs a shell command line in a session of its own (no terminal); its
// stdout and stderr go to *output.
int shell(const std::string& command, std::string* output = nullptr);

// A single-quoted shell word.
std::string shellQuoted(const std::string& s);

// Whether commands can run with the build folder hidden (a private mount
// namespace, which needs root).
bool canHideBuild();

// Runs a shell command line with the build folder hidden when that can be
// done, in a clean environment (no variable that points into the build).
int shellWithoutBuild(const std::string& command, std::string* output = nullptr);

}  // namespace installtest
