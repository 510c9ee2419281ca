#include "pcside/printer/pdf_by_launcher.h"

#include <sys/wait.h>

#include <vector>

#include "pcside/printer/printer_command.h"
#include "pcside/program_folder.h"

namespace pcside::printer {
namespace {

// A path the launcher cannot take for one of its options.
std::string asOperand(const std::string& path) { return path.empty() || path[0] == '/' ? path : "./" + path; }

}  // namespace

std::string writePdfByLauncher(const std::string& streamPath, const PaperFormat& format, const std::string& pdfPath) {
  const std::string launcher = findLauncher();
  if (launcher.empty()) return "the launcher pcside is not found for " + programFolder();
  const std::vector<std::string> words{launcher, "print", "--lines", std::to_string(format.lines),
                                       "--pdf", asOperand(pdfPath), asOperand(streamPath)};
  const CommandRun run = runHostCommand(words, "/dev/null", "");
  if (!run.notStarted.empty()) return run.notStarted;
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return "";
  // It says why on its own lines: "pcside print: WHY".
  const std::string prefix = "pcside print: ";
  if (run.output.compare(0, prefix.size(), prefix) == 0) return run.output.substr(prefix.size());
  if (!run.output.empty()) return run.output;
  return "pcside print did not finish the PDF";
}

}  // namespace pcside::printer
