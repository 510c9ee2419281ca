/*
 * Builds, reads and changes list entries by fixed column. No separate flag tells a directory from
 * a file: NameField puts the "<" in column 2, and the tests, marking and name routines all go by
 * it. ChangeDirectory takes the name back out of the entry and applies it to a path.
 */
#include "transfer/list_entry.h"

namespace skelvor {
namespace {

constexpr size_t kNameStart = 1;      // column 2
constexpr size_t kNameFieldEnd = 32;  // one past column 32
constexpr size_t kEntryNameEnd = 31;  // one past column 31

}  // namespace

ListEntry MakeEntry(std::string_view text) {
  ListEntry e;
  e.fill(' ');
  for (size_t i = 0; i < kEntryWidth && i < text.size(); ++i) e[i] = text[i];
  return e;
}

std::string EntryText(const ListEntry& entry) { return std::string(entry.begin(), entry.end()); }

std::string NameField(std::string_view name, bool directory) {
  std::string field = directory ? "<" + std::string(name) + ">" : std::string(name);
  // A directory name of 30 characters or more loses its ">" here, which is why DirectoryName also
  // stops at the field's end.
  field.resize(kNameFieldWidth, ' ');
  return field;
}

bool IsDirectoryEntry(const ListEntry& entry) { return entry[kNameStart] == '<'; }

bool IsMarked(const ListEntry& entry) { return entry[0] == kMarkChar; }

std::string EntryName(const ListEntry& entry) {
  size_t first = kNameStart, last = kEntryNameEnd;
  while (first < last && entry[first] == ' ') ++first;
  while (last > first && entry[last - 1] == ' ') --last;
  // A blank name field gives an empty string.
  return std::string(entry.begin() + first, entry.begin() + last);
}

std::string DirectoryName(const ListEntry& entry) {
  size_t start = kNameStart + 1, end = start;
  while (end < kNameFieldEnd && entry[end] != '>') ++end;
  return std::string(entry.begin() + start, entry.begin() + end);
}

void ChangeDirectory(std::string& path, char separator, const ListEntry& entry) {
  std::string d = DirectoryName(entry);
  if (d == "PARENT") {
    size_t at = path.rfind(separator);
    // Cuts the last separator and what follows: \A\B becomes \A, and \A becomes empty.
    if (at != std::string::npos) path.erase(at);
  } else {
    path += separator + d;
  }
}

void ToggleMark(ListEntry& entry) {
  if (IsDirectoryEntry(entry)) return;
  // Only a blank counts as unmarked; any other character is cleared.
  SetMark(entry, entry[0] == ' ' ? kMarkChar : ' ');
}

void SetMark(ListEntry& entry, char c) {
  if (IsDirectoryEntry(entry)) return;
  entry[0] = c;
  entry[kEntryWidth - 1] = c;
}

void StripRootSlash(std::string& path) {
  size_t at = path.find(":/");
  // Removes the slash alone; the colon before it stays.
  if (at != std::string::npos) path.erase(at + 1, 1);
}

}  // namespace skelvor
