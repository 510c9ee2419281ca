// The host command a print job is fed to, e.g. `lp -d QUEUE`. It is run as
// its words, never through a shell: blanks separate words, '...' and "..."
// keep blanks inside one; nothing else is special.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pcside::printer {

std::vector<std::string> commandWords(std::string_view commandLine);

// Runs the command (searched along PATH) in workFolder with the file on its
// input, and waits for it. Returns "" when it ended with status 0, else
// what happened, with the last of what it wrote.
std::string runPrintCommand(const std::vector<std::string>& words, const std::string& inputPath,
                            const std::string& workFolder);

}  // namespace pcside::printer
