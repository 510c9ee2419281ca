/*
 * Carries out the commands that change, make and remove directories and set the file pattern. The
 * change commands differ only in the target they hand to changeTo, which enters it and leaves the
 * follow-up to FinishDirectoryChange. Making, removing and a new pattern end in rereadList, so
 * that the list shows the result. A refused step reports on the status line and returns before the
 * list is read again.
 */
#include "shell/commands/directory_commands.h"

#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/directory_change.h"
#include "shell/commands/information.h"
#include "shell/directory_list.h"
#include "shell/directory_path.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// Longer patterns are refused; the input box itself takes up to 40.
constexpr size_t kMaxPatternLength = 12;

// The selected sub-directory's name: Name without the directory marker.
std::string selectedDirectoryName() { return SelectedEntry().Name.substr(kDirectoryMarker.size()); }

// The old path has to be taken before EnterDirectory, because it becomes PreviousDirectory once
// the change succeeds. A failed change leaves PreviousDirectory as it was.
void changeTo(const std::string& target) {
  ShowStatus("ChanGing Directory.");
  const std::string before = CurrentFullPath();
  if (!EnterDirectory(target)) {
    ShowStatus("Path NOT Changed.");
    return;
  }
  FinishDirectoryChange("Path Changed.", before);
}

void rereadList() {
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
}

// A name of blanks only is no name.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void ChangeToSelected() {
  if (!SelectedIsSubDirectory()) {
    ShowStatus("Sub-Directory NOT Selected...");
    return;
  }
  changeTo(selectedDirectoryName());
}

void EnterSelectedEntry() {
  if (SelectedIsSubDirectory())
    ChangeToSelected();
  else
    ShowFileInformation();
}

void ChangeToParent() { changeTo(".."); }
// Each success stores the directory just left, so repeating the command switches between two
// directories: from C:\ONE with C:\TWO remembered, it goes to C:\TWO and remembers C:\ONE.
void ChangeToPrevious() { changeTo(PreviousDirectory); }
void ChangeToRoot() { changeTo("\\"); }

void MakeDirectory() {
  std::string name;
  PromptText("Make Directory", name, true);
  // The input box reports no cancel, so an empty or all-blank name stands for it.
  if (isBlank(name)) {
    ShowStatus("Make Directory Stopped By User.");
    return;
  }
  ShowStatus("Checking for duplicate...");
  // A file of that name blocks the new directory just as a directory does.
  if (toolkit::FileExists(name)) {
    ShowStatus("Destination Already Exists.");
    return;
  }
  if (dos::makeDirectory(name) != 0) {
    ShowStatus("Directory NOT Created.");
    return;
  }
  ShowStatus("Directory Created.");
  rereadList();
}

void RemoveDirectory() {
  if (!SelectedIsSubDirectory()) {
    ShowStatus("No Sub-Directory Selected...");
    return;
  }
  if (dos::removeDirectory(selectedDirectoryName()) != 0) {
    ShowStatus("Directory NOT Removed.");
    return;
  }
  ShowStatus("Directory Removed.");
  rereadList();
}

void NewFilePattern() {
  std::string answer = "*.*";  // started by F10, the box shows FilePattern instead
  PromptText("New Pattern Spec", answer, true);
  ShowStatus("New Directory Pattern.");
  if (answer.size() > kMaxPatternLength) {
    ShowStatus("Invalid File Specification.");
    return;
  }
  FilePattern = answer.empty() ? "*.*" : answer;
  rereadList();
}

}  // namespace varnok
