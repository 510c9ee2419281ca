#include "outside/command/dir_command.h"

#include <vector>

#include "outside/command/command_line.h"
#include "outside/command/dir_listing.h"
#include "outside/command/dos_messages.h"
#include "outside/command/output.h"
#include "pcside/dos/dos.h"
#include "pcside/keyboard.h"
#include "pcside/text.h"

namespace command {
namespace {

namespace dos = pcside::dos;

constexpr int kLinesPerPage = 23;
constexpr int kWideColumns = 5;

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool isFolder(const std::string& path) {
  uint8_t attributes = 0;
  return dos::getAttributes(path, attributes) == dos::kOk && (attributes & dos::kDirectory);
}

// Writes the lines, pausing after each page when /P asks for it.
class Pager {
 public:
  explicit Pager(bool pause) : pause_(pause) {}
  // false when the user broke off at the pause (Ctrl-C).
  bool line(std::string_view text) {
    writeOutLine(text);
    if (!pause_ || ++lines_ < kLinesPerPage) return true;
    lines_ = 0;
    screenWrite("Strike a key when ready . . . ");
    uint8_t key = pcside::keyboard::readKey();
    if (key == 0) pcside::keyboard::readKey();
    screenLine(key == 3 ? "^C" : "");
    return key != 3;
  }

 private:
  bool pause_;
  int lines_ = 0;
};

}  // namespace

DirTarget dirTarget(std::string_view argument) {
  std::string a(argument);
  if (a.empty()) return {"*.*", ""};
  char last = a.back();
  if (last == '\\' || (a.size() == 2 && last == ':')) return {a + "*.*", a};
  size_t cut = a.find_last_of("\\:");
  std::string name = cut == std::string::npos ? a : a.substr(cut + 1);
  std::string folder = cut == std::string::npos ? "" : a.substr(0, cut + 1);
  if (name == "." || name == ".." || (!hasWildcards(name) && isFolder(a))) return {a + "\\*.*", a + "\\"};
  if (name.find('.') == std::string::npos) name += ".*";
  else if (name[0] == '.') name = "*" + name;
  return {folder + name, folder};
}

int dirCommand(std::string_view tail) {
  Arguments args = splitArguments(tail);
  bool wide = false, pause = false;
  for (const std::string& s : args.switches) {
    if (s == "/W") wide = true;
    else if (s == "/P") pause = true;
    else return reportFailed("Invalid switch - " + s);
  }
  if (args.words.size() > 1) return reportFailed("Too many parameters - " + args.words[1]);
  DirTarget target = dirTarget(args.words.empty() ? "" : args.words[0]);

  std::string directory;
  if (int err = dos::fullPath(target.folder.empty() ? "." : target.folder, directory))
    return reportFailed(dosErrorText(err, target.folder));
  if (!directory.empty() && directory.back() == '\\' && directory.size() > 3) directory.pop_back();
  char drive = directory[0];
  int driveNumber = drive - 'A' + 1;

  // Only folders and plain files: hidden and system entries stay hidden.
  // The entries are read before anything is written, so that a file the
  // output goes to shows as it stood when DIR began (empty).
  dos::SearchRecord entry{};
  int found = dos::findFirst(target.search, dos::kDirectory, entry);
  if (found != dos::kOk && found != dos::kFileNotFound && found != dos::kNoMoreFiles)
    return reportFailed(dosErrorText(found, directory));
  std::vector<dos::SearchRecord> entries;
  for (; found == dos::kOk; found = dos::findNext(entry)) entries.push_back(entry);

  std::string label;
  dos::volumeLabel(driveNumber, label);
  Pager out(pause);
  if (!out.line("") || !out.line(volumeLine(drive, label)) || !out.line(directoryLine(directory)) || !out.line(""))
    return 1;

  unsigned count = static_cast<unsigned>(entries.size());
  std::string row;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!wide) {
      if (!out.line(entryLine(entries[i]))) return 1;
      continue;
    }
    row += wideCell(entries[i]);
    if ((i + 1) % kWideColumns == 0 || i + 1 == entries.size()) {
      if (!out.line(pcside::text::trim(row))) return 1;
      row.clear();
    }
  }
  // An empty listing still ends with its summary line, so a reader of
  // redirected output finds the listing's end.
  if (count == 0) screenLine("File not found");
  dos::DiskSpace space{};
  if (dos::diskSpace(driveNumber, space) != dos::kOk) space.freeBytes = 0;
  out.line(summaryLine(count, space.freeBytes));
  return 0;
}

}  // namespace command
