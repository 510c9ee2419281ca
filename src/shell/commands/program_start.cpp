/*
 * Frames a program run: the screen is cleared and announced before it, and the full window is
 * restored before the result box.
 */
#include "shell/commands/program_start.h"

#include "pcside/console.h"
#include "shell/boxes.h"
#include "shell/directory_list.h"
#include "shell/runner.h"

namespace varnok {

namespace console = pcside::console;

void ClearForProgram() {
  SelectFullScreen();
  console::clearScreen();
}

void WriteLoadingLine() {
  console::writeLine("Loading...");
  // Relative to the cursor, so it holds on whatever row the text was written.
  console::gotoXY(1, console::whereY() - 1);
}

void RunAndReport(std::string_view programPath, std::string_view tail, std::string_view successText,
                  std::string_view errorText) {
  RunProgram(programPath, tail);
  SelectFullScreen();
  ReportOutcome(successText, errorText);
}

}  // namespace varnok
