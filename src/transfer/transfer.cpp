/*
 * Marks entries and copies the marked ones by building one command line for each and running it
 * through the interpreter. CopyMarked picks the direction from the shown pane and calls one of the
 * two copy functions, which check the names and pass line and verdict to RunTransfer. Paths come
 * from ProgramState, so both directions use the same pair of directories. Indexes are list slots,
 * from 1 to ListCount.
 */
#include "transfer/transfer.h"

#include <string>

#include "pcside/text.h"
#include "transfer/command_words.h"
#include "transfer/key_input.h"
#include "transfer/program_state.h"
#include "transfer/shell_command.h"
#include "transfer/status_line.h"

namespace skelvor {
namespace {

constexpr const char* kAreadWord = "AREAD ";
constexpr const char* kAwriteWord = "AWRITE ";
constexpr const char* kBinaryOption = " /B";
constexpr size_t kBaseLength = 8;

void SetAllMarks(char c) {
  ProgramState& s = State();
  for (int i = 1; i <= s.ListCount; ++i) SetMark(s.ListEntries[i], c);
}

// Runs the line when its words are fit for the interpreter; otherwise says
// which name kept it back and runs nothing.
void RunTransfer(const std::string& commandLine, const std::string& name, bool fits) {
  if (!fits) {
    FlashMessage("SKIPPED <" + name + "> - name unfit for a command line");
    return;
  }
  StatusMessage(commandLine);
  RunShellCommand(commandLine);
}

}  // namespace

void MarkAll() { SetAllMarks(kMarkChar); }

void UnmarkAll() { SetAllMarks(' '); }

std::string DosShortName(const ListEntry& e) {
  std::string n = EntryName(e);
  size_t dot = n.find('.');
  // The base ends at the first dot when that leaves 1 to 8 characters, else after 8: "letter.text"
  // gives "letter", then ".tex" below, and "startup-sequence" gives "startup-".
  size_t k = dot == std::string::npos || dot == 0 || dot > kBaseLength ? kBaseLength : dot;
  std::string name = n.substr(0, k);
  std::string field(e.begin() + 1, e.begin() + 1 + kNameFieldWidth - 1);  // columns 2-31
  // Only a dot inside the name field counts, so one in a later column adds no extension.
  if (field.find('.') != std::string::npos) {
    size_t first = EntryText(e).find('.');
    name += "." + EntryText(e).substr(first + 1, 3);
  }
  return name;
}

std::string AmigaFilePath(const ListEntry& e) {
  const ProgramState& s = State();
  // Root "RAM:" with an empty sub path joins to "RAM:/name", hence the StripRootSlash call.
  std::string path = s.AmigaRoot + s.AmigaSubPath + "/" + EntryName(e);
  StripRootSlash(path);
  return path;
}

std::string DosTargetDirectory() {
  const ProgramState& s = State();
  // Drive C with path \WORK gives C:\WORK\, and an empty path gives C:\, so a file name can follow
  // directly.
  return s.DosDrive + ":" + s.DosPath + "\\";
}

std::string AmigaToDosCommandLine(int i) {
  const ListEntry& e = State().ListEntries[i];
  return kAreadWord + AmigaFilePath(e) + " " + DosTargetDirectory() + DosShortName(e) + kBinaryOption;
}

std::string DosToAmigaCommandLine(int i) {
  const ListEntry& e = State().ListEntries[i];
  return kAwriteWord + DosTargetDirectory() + EntryName(e) + " " + AmigaFilePath(e) + kBinaryOption;
}

void CopyAmigaToDos(int i) {
  const ListEntry& e = State().ListEntries[i];
  // Trailing blanks are trimmed for the test only; the command line gets the name as DosShortName
  // made it.
  bool fits = FitsCommandWord(AmigaFilePath(e)) && FitsFileName(pcside::text::trimRight(DosShortName(e), " ")) &&
              FitsCommandWord(DosTargetDirectory());
  RunTransfer(AmigaToDosCommandLine(i), EntryName(e), fits);
}

void CopyDosToAmiga(int i) {
  const ListEntry& e = State().ListEntries[i];
  bool fits = FitsFileName(EntryName(e)) && FitsCommandWord(AmigaFilePath(e)) && FitsCommandWord(DosTargetDirectory());
  RunTransfer(DosToAmigaCommandLine(i), EntryName(e), fits);
}

void CopyMarked() {
  ProgramState& s = State();
  for (int i = 1; i <= s.ListCount; ++i) {
    if (IsMarked(s.ListEntries[i])) {
      if (s.AmigaPaneShown)
        CopyAmigaToDos(i);
      else
        CopyDosToAmiga(i);
    }
    // KeyWaiting comes first so that the run does not halt for a key. The test follows every
    // entry, marked or not, and an Esc left waiting by a flash message is taken here too.
    if (KeyWaiting() && WaitKeyCode() == kKeyEsc) return;
  }
}

}  // namespace skelvor
