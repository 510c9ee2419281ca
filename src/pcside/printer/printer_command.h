// The host command a print job is fed to, e.g. `lp -d QUEUE`. It is run as
// its words, never through a shell: blanks separate words, '...' and "..."
// keep blanks inside one; nothing else is special.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pcside::printer {

std::vector<std::string> commandWords(std::string_view commandLine);

// How a host command ran: why it could not start, else its wait status and
// the last of what it wrote (stdout and stderr together).
struct CommandRun {
  std::string notStarted;
  int status = 0;
  std::string output;
};

// Runs the command (a path, or a name searched along PATH) with the file on
// its input, in workFolder unless that is "", and waits for it.
CommandRun runHostCommand(const std::vector<std::string>& words, const std::string& inputPath,
                          const std::string& workFolder);

// Runs the command (searched along PATH) in workFolder with the file on its
// input, and waits for it. Returns "" when it ended with status 0, else
// what happened, with the last of what it wrote.
std::string runPrintCommand(const std::vector<std::string>& words, const std::string& inputPath,
                            const std::string& workFolder);

}  // namespace pcside::printer
