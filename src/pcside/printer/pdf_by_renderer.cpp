/*
 * Runs the page renderer as a host command and turns its outcome into an error text, empty when it
 * exited with 0.
 */
#include "pcside/printer/pdf_by_renderer.h"

#include <sys/wait.h>

#include <vector>

#include "pcside/printer/printer_command.h"
#include "pcside/program_folder.h"

namespace pcside::printer {

std::string writePdfByRenderer(const std::string& streamPath, const PaperFormat& format, const std::string& pdfPath) {
  const std::string renderer = findPageRenderer();
  if (renderer.empty()) return "the page renderer is not in " + programFolder();
  const std::vector<std::string> words{renderer, "pdf", std::to_string(format.lines), pdfPath, streamPath};
  const CommandRun run = runHostCommand(words, "/dev/null", "");
  if (!run.notStarted.empty()) return run.notStarted;
  // The exit code is meaningful only if the process exited by itself, not through a signal.
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return "";
  // It says why as `pcside print` does: "pcside print: WHY".
  const std::string prefix = "pcside print: ";
  // "pcside print: a.prn: nothing was printed" is returned as "a.prn: nothing was printed".
  if (run.output.compare(0, prefix.size(), prefix) == 0) return run.output.substr(prefix.size());
  if (!run.output.empty()) return run.output;
  return "the page renderer did not finish the PDF";
}

}  // namespace pcside::printer
