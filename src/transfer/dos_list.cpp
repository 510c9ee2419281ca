/*
 * Lists a DOS directory by running DIR into a file and cutting its lines at fixed columns.
 * SelectDosDrive and ChangeDosDirectory set the drive and path in the shared state, and
 * ReadDosDirectory must run after them to rebuild the entry table. It passes each line to
 * DosEntryFromDirLine, which rearranges the columns into the list window's layout.
 */
#include "transfer/dos_list.h"

#include <string>

#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"
#include "pcside/text.h"
#include "transfer/general_failure.h"
#include "transfer/key_input.h"
#include "transfer/program_state.h"
#include "transfer/shell_command.h"
#include "transfer/status_line.h"
#include "transfer/text_lines.h"

namespace skelvor {
namespace {

constexpr size_t kDirLineWidth = 40;
constexpr int kHeaderLines = 4;

// Columns are 1-based as DIR lays them out.
std::string Columns(const std::string& line, size_t first, size_t last) {
  return line.substr(first - 1, last - first + 1);
}

// The number a one- or two-digit column pair holds, as a leading blank and
// digits; nothing when the columns hold no number.
std::optional<int> NumberIn(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  int value = 0;
  for (size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string TwoDigits(int value) {
  // Adding 100 keeps the leading zero: 7 becomes 107 and then "07".
  std::string digits = std::to_string(value + 100);
  return digits.substr(digits.size() - 2);
}

// Twelve o'clock comes as 12:xxp (noon) and 12:xxa (midnight).
int Hour24(int hour, char half) {
  // 3p becomes 15; an hour with neither letter passes unchanged.
  if (half == 'p') return hour == 12 ? 12 : hour + 12;
  if (half == 'a' && hour == 12) return 0;
  return hour;
}

void ReadLineOrFail(TextLines& file, std::string& line) {
  if (!file.Next(line)) GeneralFailure(kFailureEndOfFile);
}

}  // namespace

ListEntry DosParentEntry() { return MakeEntry(" " + NameField("PARENT", true) + "    <DIR> 00-00-00 00:00 "); }

std::string DosDirectoryText() {
  const ProgramState& s = State();
  std::string text = s.DosDrive.empty() ? "" : s.DosDrive + ":";
  return text + s.DosPath + "\\";
}

bool DriveExists(char letter) {
  // NUL is a device, so opening it for writing creates no file and the result tells only whether
  // DOS accepts the drive.
  std::string device = std::string(1, letter) + ":\\NUL";
  pcside::dos::FileHandle nul;
  return pcside::dos::openFile(device, pcside::dos::kOpenWrite, nul) == pcside::dos::kOk;
}

bool SelectDosDrive() {
  StatusMessage("Select DOS drive to read [A-P] or [esc] to cancel");
  char letter = 0;
  while (true) {
    // A whole key: the scan code of an arrow or function key (Up is 48h,
    // "H") must not pass for a drive letter.
    int c = WaitKeyCode();
    if (c == 27) return false;
    if (c >= 'a' && c <= 'z') c -= 32;
    if (c >= 'A' && c <= 'P') {
      letter = static_cast<char>(c);
      break;
    }
  }
  if (!DriveExists(letter)) {
    FlashMessage(std::string("SORRY - <") + letter + ":> is not available");
    return false;
  }
  ProgramState& s = State();
  s.AmigaPaneShown = false;
  s.DosDrive = std::string(1, letter);
  // The old path belonged to the previous drive. A cancelled or failed choice returns earlier and
  // leaves drive and path alone.
  s.DosPath.clear();
  return true;
}

std::optional<ListEntry> DosEntryFromDirLine(std::string_view text) {
  std::string line(text);
  if (line.find(kDirOutputFile) != std::string::npos || line.rfind("  ", 0) == 0) return std::nullopt;
  // The fixed column reads below need the full width; on a shorter line they would run past its
  // end.
  if (line.size() < kDirLineWidth) line.resize(kDirLineWidth, ' ');
  bool directory = line[13] == '<';
  std::string name = pcside::text::trimRight(Columns(line, 1, 8), " ");
  // DIR sets name and extension in separate columns without a dot: "README   TXT" becomes
  // README.TXT.
  if (line[9] != ' ') name += "." + pcside::text::trimRight(Columns(line, 10, 12), " ");
  std::string entry = " " + NameField(name, directory);
  // Both forms are ten characters wide, which keeps the date in the same column for files and
  // directories.
  entry += directory ? "    <DIR> " : " " + Columns(line, 14, 21) + " ";
  entry += TwoDigits(NumberIn(Columns(line, 24, 25)).value_or(0)) + Columns(line, 26, 32);
  std::optional<int> hour = NumberIn(Columns(line, 34, 35));
  // " 3:15p" becomes "15:15 ". Without a time six blanks take its place, so the entry still comes
  // to 57 characters.
  if (hour && *hour > 0 && Columns(line, 36, 37) != "  ")
    entry += TwoDigits(Hour24(*hour, line[38])) + Columns(line, 36, 38) + " ";
  else
    entry += std::string(6, ' ');
  return MakeEntry(entry);
}

void ReadDosDirectory() {
  ProgramState& s = State();
  std::string commandLine = std::string("DIR >") + kDirOutputFile + " " + DosDirectoryText();
  s.ListCount = 0;
  RunShellCommand(commandLine);
  TextLines file;
  if (int error = file.Open(kDirOutputFile)) GeneralFailure(error);
  std::string line;
  for (int i = 0; i < kHeaderLines; ++i) ReadLineOrFail(file, line);
  ReadLineOrFail(file, line);
  bool more = true;
  // A sub-directory's listing starts with "." and "..", which one parent entry replaces; a root
  // directory has neither, and this line is already its first entry.
  if (!line.empty() && line[0] == '.') {
    file.Next(line);  // the ".." line
    AddEntry(DosParentEntry());
    more = file.Next(line);
  }
  while (more && s.ListCount < kMaxEntries) {
    if (std::optional<ListEntry> entry = DosEntryFromDirLine(line)) AddEntry(*entry);
    more = file.Next(line);
  }
  // Closed before the deletion, since the file should not be deleted while it is open.
  file.Close();
  if (int error = pcside::dos::deleteFile(kDirOutputFile)) GeneralFailure(error);
}

void ChangeDosDirectory(const ListEntry& e) { ChangeDirectory(State().DosPath, '\\', e); }

}  // namespace skelvor
