/*
 * Starts DOS programs on the selected file or on their own, and sets two DOS flags. A command
 * first checks what it needs, then clears the screen, shows the command line and runs the program,
 * so a refusal leaves the main screen in place. Most starts go through RunAndReport; ExecuteFile
 * runs and reports in separate steps because the optional clearing belongs between them. Command
 * tails that carry a file name begin with a blank, which separates it from the program path in the
 * line shown.
 */
#include "shell/commands/dos_programs.h"

#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/program_start.h"
#include "shell/directory_list.h"
#include "shell/runner.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace console = pcside::console;

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the ending. The comparison is case-sensitive: C:\DOS\EDLIN.COM ends with EDLIN.COM,
// while edlin.com does not.
bool endsWith(const std::string& text, std::string_view ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// EDLIN has no screen of its own; the legend keeps its commands in view.
bool isEdlin(const std::string& editorPath) { return endsWith(editorPath, "EDLIN.COM"); }

// The box takes rows 1 to 5, so the window set at the end starts at row 6. It is set last because
// the legend is placed on the full screen.
void showEdlinAssistant() {
  console::clearScreen();
  toolkit::DrawBox(1, 1, 80, 5, true);
  toolkit::WriteAt(3, 1, "\xB5" "Edlin Assistant" "\xC6");
  toolkit::WriteAt(2, 2, "E=EXIT/SAVE    Q=QUIT!                           <start>,<end>D=DELETE RANGE");
  toolkit::WriteAt(2, 3, "<start>,<end>,<insert>,<count>C=COPY RANGE               <line>I=INSERT LINE");
  toolkit::WriteAt(2, 4, "<start>,<end>L=LIST     ?S<text>=SEARCH        <line>T<filename>=INSERT FILE");
  console::setWindow(1, 6, 80, 25);  // the editor's output runs below the legend
}

// The loader would refuse anything else; the shell never hands it a data file.
bool isProgramFile(const std::string& name) { return endsWith(name, ".COM") || endsWith(name, ".EXE"); }

// programLabel is only shown; programPath is what runs. For TOOLS.ZIP the tail is the name with
// one blank before it.
void extract(const char* programLabel, const std::string& programPath, std::string_view successText,
             std::string_view errorText) {
  if (!CheckSelectedFile()) return;
  ClearForProgram();
  const std::string tail = " " + SelectedEntry().Name;
  console::writeLine(std::string("Attempting to ") + programLabel + ": " + tail);
  console::writeLine("DOS Command: A>" + programPath + tail);
  RunAndReport(programPath, tail, successText, errorText);
}

}  // namespace

void EditFile() {
  if (!CheckSelectedFile()) return;
  const std::string& editor = Configuration.TextEditorPath;
  const std::string tail = " " + SelectedEntry().Name;
  ClearForProgram();
  console::writeLine("MSDOS Command: A>" + editor + tail);
  toolkit::NormalCursor(DisplayMode);
  if (isEdlin(editor)) showEdlinAssistant();
  RunAndReport(editor, tail, "Editor Complete.", "Error Executing Editor.");
}

void ExecuteFile() {
  if (!CheckSelectedFile()) return;
  const std::string name = SelectedEntry().Name;
  if (!isProgramFile(name)) return ShowStatus("Not A Program File [.COM/.EXE]");
  std::string parameters;
  // The box stays open here so that the next question is drawn over it; that one removes it.
  PromptText("Run Parameters", parameters, false);
  const bool clearWhenDone = PromptYesNo("Clear Screen", "Clear When Done ", true);
  ClearForProgram();
  console::writeLine("Executing File: " + name);
  console::writeLine("    Parameters: " + parameters);
  // The parameters go to the program exactly as typed, without a leading blank.
  RunProgram(name, parameters);
  // The result box is placed by full-screen positions, so the full screen is selected before
  // clearing and reporting. Clearing has to precede the report, or it would wipe the result box.
  SelectFullScreen();
  if (clearWhenDone) console::clearScreen();
  ReportOutcome("File Executed OK.", "File Execution Error.");
}

void StartDosShell() {
  ClearForProgram();
  toolkit::NormalCursor(DisplayMode);
  console::writeLine("Type EXIT To Return To VARNOK V1.4.");
  RunAndReport(Configuration.CommandComPath, "", "DOS Shell Complete.", "Error Executing COMMAND.COM.");
}

// The extension alone picks the extractor; whether the entry is an existing file is checked in
// extract, before anything is started.
void ExtractArchive() {
  const std::string& name = SelectedEntry().Name;
  if (endsWith(name, ".ARC"))
    extract("UNARC", Configuration.UnArcCommand, "UnARC Complete...", "UnARC Error...");
  else if (endsWith(name, ".ZIP"))
    extract("UNZIP", Configuration.UnZipCommand, "UnZip Complete...", "UnZip Error.");
  else
    ShowStatus("Unknown Archive Type...");
}

// Each answer is applied at once, before the next question. Only Y turns a flag on; N, RETURN and
// ESC all turn it off, whatever it was before.
void SetEnvironment() {
  const bool verify = PromptYesNo("Set Environment", "Verify DOS Writes ", false);
  pcside::dos::setVerifyFlag(verify);
  ShowStatus(verify ? "DOS Writes Performed." : "DOS Writes NOT Performed.");
  const bool checks = PromptYesNo("Set Environment", "Ctrl-C Checks ", true);
  pcside::dos::setBreakFlag(checks);
  ShowStatus(checks ? "Ctrl-C Checks Performed." : "Ctrl-C Checks NOT Performed.");
}

}  // namespace varnok
