/*
 * Shows one Amiga directory at a time out of a local list file whose lines hold whole paths.
 * FetchAmigaList has to bring the file over first; ReadAmigaList then filters it by AmigaSubPath,
 * turning each matching line into a name and the name into an entry. Changing directory only edits
 * AmigaSubPath, so the list must be read again before the table matches it.
 */
#include "transfer/amiga_list.h"

#include <string>

#include "transfer/dos_list.h"
#include "transfer/general_failure.h"
#include "transfer/program_state.h"
#include "transfer/shell_command.h"
#include "transfer/status_line.h"
#include "transfer/text_lines.h"

namespace skelvor {
namespace {

constexpr size_t kPathColumn = 29;  // where a line's path begins
constexpr size_t kSizeWidth = 10;   // columns 1-10
constexpr size_t kDateStart = 11;   // columns 11-24
constexpr size_t kDateWidth = 14;

// Columns of a line, 1-based; what lies past its end is left out.
std::string Columns(std::string_view line, size_t first, size_t width) {
  // substr throws when it starts beyond the end, so a short line is caught here.
  if (first - 1 >= line.size()) return "";
  return std::string(line.substr(first - 1, width));
}

void RecoverWithoutList() {
  ProgramState& s = State();
  FlashMessage(std::string("AMY file list <") + kListFileName + "> not available");
  // Esc or a missing drive only brings the prompt back; the loop ends when a drive has been taken.
  while (!SelectDosDrive()) {
  }
  s.AmigaRoot = "RAM:";
  s.AmigaPaneShown = false;
  s.AmigaListReady = false;
}

}  // namespace

ListEntry AmigaParentEntry() { return MakeEntry(" " + NameField("PARENT", true) + "    <DIR> 01/01/80 12:00 "); }

std::optional<AmigaName> AmigaNameOfLine(std::string_view line, std::string_view subPath) {
  std::string prefix = std::string(subPath) + "/";
  // The closing slash in the prefix keeps /Work from matching /Workshop. In /Work, the path
  // /Work/Src/a.c gives the directory Src and /Work/a.c the file a.c.
  if (line.size() < kPathColumn - 1 + prefix.size() || line.substr(kPathColumn - 1, prefix.size()) != prefix)
    return std::nullopt;
  std::string_view rest = line.substr(kPathColumn - 1 + prefix.size());
  size_t slash = rest.find('/');
  AmigaName name{std::string(rest.substr(0, slash)), slash != std::string_view::npos};
  if (name.name.empty()) return std::nullopt;
  return name;
}

ListEntry AmigaEntry(const AmigaName& name, std::string_view line) {
  std::string entry = " " + NameField(name.name, name.directory);
  entry += name.directory ? "    <DIR> " : Columns(line, 1, kSizeWidth);
  // A directory has no date of its own here: it takes the one on the line that named it.
  entry += Columns(line, kDateStart, kDateWidth);
  return MakeEntry(entry);
}

void FetchAmigaList() { RunShellCommand(std::string("AREAD ") + "RAM:" + kListFileName + " " + kListFileName + " /B"); }

void ReadAmigaList() {
  ProgramState& s = State();
  s.ListCount = 0;
  if (!s.AmigaSubPath.empty()) AddEntry(AmigaParentEntry());
  TextLines file;
  if (file.Open(kListFileName) != 0) {
    RecoverWithoutList();
    return;
  }
  std::string line;
  // The first line is the root name, not an entry; an empty file ends the program.
  if (!file.Next(line)) GeneralFailure(kFailureEndOfFile);
  s.AmigaRoot = line;
  std::string last;
  while (file.Next(line)) {
    std::optional<AmigaName> name = AmigaNameOfLine(line, s.AmigaSubPath);
    // Only the previous name is compared, so a directory appears once as long as its lines stand
    // together in the file.
    if (!name || name->name == last || s.ListCount >= kMaxEntries) continue;
    last = name->name;
    AddEntry(AmigaEntry(*name, line));
  }
  file.Close();
}

void ChangeAmigaDirectory(const ListEntry& e) { ChangeDirectory(State().AmigaSubPath, '/', e); }

}  // namespace skelvor
