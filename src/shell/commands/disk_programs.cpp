// Verify, disk Copy and Initialize: the disk tools, each on a drive chosen
// in the drive boxes, started with a "Loading..." line their output replaces.
#include <string>

#include "pcside/console.h"
#include "shell/boxes.h"
#include "shell/commands/dos_programs.h"
#include "shell/commands/program_start.h"
#include "shell/state.h"

namespace varnok {
namespace {

namespace console = pcside::console;

constexpr const char* kFloppyChoice = "[A]: [B]: or [ESC]";

// The screen before a disk tool: an empty line, the optional warning, the
// command line, an empty line and "Loading...".
void showDiskToolStart(const char* warning, const std::string& commandLine) {
  ClearForProgram();
  console::writeLine();
  if (warning) console::writeLine(warning);
  console::writeLine(commandLine);
  console::writeLine();
  WriteLoadingLine();
}

}  // namespace

void VerifyDisk() {
  const char drive = PromptDriveLetter("Verify Drive", "[A-H]: or [ESC]", false);
  if (drive == kEscapeAnswer) return;
  const std::string tail = std::string(" ") + drive + ":";
  const std::string& program = Configuration.CheckDiskPath;
  showDiskToolStart("During the disk check process, you may press CTRL-C or CTRL-ScrL to Cancel!",
                    "MSDOS Command: A>" + program + tail);
  RunAndReport(program, tail, "Check Disk Complete.", "Check Disk Error.");
}

void CopyDisk() {
  const char source = PromptFloppyDrive("Disk Copy Source", kFloppyChoice, false);
  if (source == kEscapeAnswer) return;
  const char target = PromptFloppyDrive("Disk Copy Target", kFloppyChoice, true);
  if (target == kEscapeAnswer) return;
  // The same drive twice is allowed: the tool then asks for disk swaps.
  const std::string tail = std::string(" ") + source + ": " + target + ":";
  const std::string& program = Configuration.DiskCopyPath;
  showDiskToolStart(nullptr, "MSDOS Command: A>" + program + tail);
  RunAndReport(program, tail, "Disk Copy Complete.", "Disk Copy Error.");
}

void InitializeDisk() {
  const char drive = PromptFloppyDrive("Initialize Drive", kFloppyChoice, false);
  if (drive == kEscapeAnswer) return;
  std::string tail = std::string(" ") + drive + ": ";
  // The formatter asks for the label itself once the disk is formatted.
  if (PromptYesNo("Initialize Drive", "Give Volume Name ", false)) tail += "/V ";
  const std::string& program = Configuration.FormatPath;
  showDiskToolStart("During the format process, you may press CTRL-C or CTRL-ScrL to Cancel!",
                    "DOS Prompt Command: " + program + tail);
  RunAndReport(program, tail, "Initialization Complete.", "Disk Initialization Error.");
}

}  // namespace varnok
