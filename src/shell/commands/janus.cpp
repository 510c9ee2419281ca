/*
 * Asks for what a Janus utility needs, builds its command tail from the answers and runs it. Jlink
 * picks the action by key and passes on to createOrMount, unmount or, for a plain listing,
 * runJLink; ARead and AWrite ask their own questions, ATime and AMouse ask none. All of them end
 * in showAndRun unless the user stops, leaves a path empty or a check fails. A tail that is not
 * empty starts with a blank, because it is joined straight to the program path.
 */
#include "shell/commands/janus.h"

#include <string>
#include <string_view>

#include "pcside/console.h"
#include "pcside/text.h"
#include "shell/boxes.h"
#include "shell/boxes_key.h"
#include "shell/commands/program_start.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

constexpr uint8_t kEscape = 27;

// JLINK takes the size of a new drive file as "/C:kilobytes".
constexpr const char* kDefaultJLinkSize = "160";

// Clears the full screen, shows the command line and runs the program.
void showAndRun(const std::string& programPath, const std::string& tail, std::string_view successText,
                std::string_view errorText) {
  // Cleared before the command line is written, which would otherwise be wiped with the rest.
  ClearForProgram();
  pcside::console::writeLine("MSDOS Command: A>" + programPath + tail);
  RunAndReport(programPath, tail, successText, errorText);
}

// For a stop part-way through the questions, where the pop-up still has to be closed; the stops
// after a question asked with true as its last argument only set the status line.
void stopJLink() {
  ClosePopup();
  ShowStatus("JLink Stopped By User.");
}

void stopARead() {
  ShowStatus("ARead Stopped By User.");
  ClosePopup();
}

void runJLink(const std::string& tail) {
  showAndRun(Configuration.JLinkPath, tail, "JLink Complete.", "Error Executing JLINK.");
}

// C and M: the drive, the Amiga file, then the size or the read-only question.
void createOrMount(bool create) {
  char drive = PromptJLinkDrive("IBM Drive Letter", "JLink Drive: D,E,F or G", false);
  if (drive == kEscapeAnswer) return stopJLink();
  std::string amigaPath;
  PromptText("AMIGA Path & Filename", amigaPath, false);
  if (amigaPath.empty()) return stopJLink();
  // Drive D and path DH0:PC give " D: DH0:PC", then " /C:160" on create or " /R" for a read-only
  // mount.
  std::string tail = std::string(" ") + drive + ": " + amigaPath;
  if (create) {
    std::string size = kDefaultJLinkSize;
    PromptText("Size In KiloBytes", size, false);
    size = pcside::text::trim(size, " ");
    // A blank answer falls back to 160, so "/C:" is never left without a value.
    if (size.empty()) size = kDefaultJLinkSize;
    tail += " /C:" + size;
  } else {
    std::string question = std::string("Is ") + drive + ": Read-Only ";
    if (PromptYesNo("Read-Only", question, true)) tail += " /R";
  }
  runJLink(tail);
}

void unmount() {
  char drive = PromptJLinkDrive("IBM Drive Letter", "UnMount: D,E,F or G", false);
  if (drive == kEscapeAnswer) return stopJLink();
  std::string amigaPath;
  PromptText("AMIGA Path & Filename", amigaPath, false);
  if (amigaPath.empty()) return stopJLink();
  runJLink(std::string(" ") + drive + ": " + amigaPath + " /U");
}

}  // namespace

void Jlink() {
  OpenPopup();
  toolkit::WriteAt(52, 20, "\xB4JLink Option Selection\xC3");
  toolkit::WriteAt(52, 21, "Create,Mount,Unmount,Show");
  ShowStatus("Getting Input [C,M,U,S or ESC]...");
  BoxKey key{};
  for (;;) {
    key = ReadBoxKey();
    if (key.is('C') || key.is('M') || key.is('U') || key.is('S') || key.is(kEscape)) break;
    ShowStatus("INVALID! [C,M,U,S, or ESC]");
  }
  // Closed before the branches, as the create, mount and unmount questions bring up their own
  // boxes; ESC therefore needs no stopJLink here.
  ClosePopup();
  if (key.is(kEscape)) {
    ShowStatus("JLink Stopped By User.");
  } else if (key.is('C') || key.is('M')) {
    createOrMount(key.is('C'));
  } else if (key.is('U')) {
    unmount();
  } else {
    // The loop lets only five keys through, so what remains here is S.
    runJLink("");
  }
}

void ARead() {
  std::string amigaPath;
  PromptText("Amiga Path & Filename", amigaPath, false);
  amigaPath = pcside::text::asciiUpper(amigaPath);
  if (amigaPath.empty()) return stopARead();
  std::string dosPath = amigaPath;
  PromptText("IBM Path & Filename", dosPath, false);
  dosPath = pcside::text::asciiUpper(dosPath);
  if (dosPath.empty()) return stopARead();
  bool text = PromptYesNo("Text File", "Is The File TEXT ", false);
  // Source first, then destination; AWrite puts the DOS name first for the same reason. A no to
  // the text question adds /B.
  std::string tail = " " + amigaPath + " " + dosPath;
  if (!text) tail += " /B";
  if (!PromptYesNo("PROCEED!", "Perform Transfer ", true)) return ShowStatus("ARead Stopped By User.");
  // AREAD would replace the file; the shell never lets it.
  if (toolkit::FileExists(dosPath)) return ShowStatus("IBM file already exists...");
  showAndRun(Configuration.AReadPath, tail, "ARead Complete.", "Error Executing AREAD.");
}

void AWrite() {
  if (!CheckSelectedFile()) return;
  std::string dosName = SelectedEntry().Name;
  std::string amigaPath = dosName;
  PromptText("Amiga Path & Filename", amigaPath, false);
  if (amigaPath.empty()) {
    // Nothing to write to: the same as stopping.
    ClosePopup();
    return ShowStatus("AWrite Stopped By User.");
  }
  bool text = PromptYesNo("Text File", "Is The File TEXT ", false);
  if (!PromptYesNo("PROCEED!", "Perform Transfer ", true)) return ShowStatus("AWrite Stopped By User.");
  std::string tail = " " + dosName + " " + amigaPath;
  if (!text) tail += " /B";
  showAndRun(Configuration.AWritePath, tail, "AWrite Complete.", "Error Executing AWRITE.");
}

void ATime() { showAndRun(Configuration.ATimePath, "", "ATime Complete.", "Error Executing ATIME."); }

void AMouse() { showAndRun(Configuration.AMousePath, "", "AMouse Complete.", "Error Executing AMOUSE."); }

}  // namespace varnok
