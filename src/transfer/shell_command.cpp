/*
 * Runs a command line through the interpreter and judges the run by one screen cell, not by the
 * exit code. The cursor is parked first so that output starts at the cell tested afterwards. An
 * error from exec itself goes to GeneralFailure.
 */
#include "transfer/shell_command.h"

#include "pcside/dos/dos.h"
#include "transfer/general_failure.h"
#include "transfer/palette.h"
#include "transfer/screen_output.h"
#include "transfer/status_line.h"

namespace skelvor {

std::string CommandInterpreter() {
  std::string comspec = pcside::dos::environmentValue("COMSPEC");
  return comspec.empty() ? "C:\\COMMAND.COM" : comspec;
}

void RunShellCommand(std::string_view commandLine) {
  ParkCursor();
  if (commandLine.size() > kLongestCommandLine) {
    FlashMessage("SHELL ERROR - command line too long, not run");
    ParkCursor();
    return;
  }
  std::string tail = " /C ";
  tail += commandLine;
  int exitCode = 0;
  if (int error = pcside::dos::exec(CommandInterpreter(), tail, exitCode)) GeneralFailure(error);
  const Palette& p = Colours();
  if (CellAttribute(23, 1) != p.ScreenAttr) {
    // The flash comes before the blanking so that the program's output can be read meanwhile.
    FlashMessage("SHELL ERROR - read details below");
    SetAttribute(p.ScreenAttr);
    DrawFrame(23, 1, 25, 80, 0);
  }
  ParkCursor();
}

}  // namespace skelvor
