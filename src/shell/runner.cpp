#include "shell/runner.h"

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

struct HelpProgram {
  uint8_t scanCode;
  const char* fileName;
  const char* notFoundText;
  const char* successText;
  const char* errorText;
};

constexpr HelpProgram kHelpPrograms[] = {
    {0x3B, "QUIRZA.EXE", "VARNOK Help QUIRZA.EXE not found.", "Help Executed OK!", "Error Executing QUIRZA.EXE."},
    {0x3C, "MORVA14.EXE", "Janus Help MORVA14.EXE not found.", "Tarvish OK!", "Error executing MORVA14.EXE"},
};

}  // namespace

void RunProgram(std::string_view programPath, std::string_view commandTail) {
  RunningFlag = false;
  // The shell installs no interrupt handlers of its own on this PC side, so
  // there is nothing to hand back before the start or take over after it.
  int exitCode = 0;  // never read: a program that ran counts as a success
  LastDosError = static_cast<int16_t>(pcside::dos::exec(programPath.substr(0, kProgramPathLimit),
                                                        commandTail.substr(0, kCommandTailLimit), exitCode));
}

void StartHelpProgram(uint8_t scanCode) {
  for (const HelpProgram& help : kHelpPrograms) {
    if (help.scanCode != scanCode) continue;
    if (!toolkit::FileExists(help.fileName)) {
      ShowStatus(help.notFoundText);
      return;
    }
    SelectFullScreen();
    pcside::console::clearScreen();
    RunProgram(help.fileName, "");
    ReportOutcome(help.successText, help.errorText);
    return;
  }
}

void StartHelpProgramForKey() { StartHelpProgram(ScanCode); }

}  // namespace varnok
